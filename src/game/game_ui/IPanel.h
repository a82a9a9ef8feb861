#pragma once
// What every heads-up panel offers, whatever else it does: a Closed notification and Hide(). A panel
// raises Closed exactly once, from its Hide(), when it is being removed for good; owners drop their
// references on Closed. After Closed no operation other than unsubscribing may be called; a new panel
// is made by the UI factory when one is asked for next time.

#include "engine/core/Event.h"

namespace GameUI {

class IPanel {
public:
    virtual ~IPanel() = default;

    // Subscribe / Unsubscribe through the event; raised by the panel only.
    virtual Engine::Event<>& Closed() = 0;
    // Raises Closed and destroys the panel's scene object.
    virtual void Hide() = 0;
};

}  // namespace GameUI
