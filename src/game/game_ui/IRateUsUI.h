#pragma once
// The rate-us popup.

#include "engine/core/Event.h"

#include "game/game_ui/IPanel.h"

namespace GameUI {

class IRateUsUI : public IPanel {
public:
    // The chosen rating 1 to 5, or 0 when the popup is closed without a rating.
    virtual Engine::Event<int>& Rated() = 0;
};

}  // namespace GameUI
