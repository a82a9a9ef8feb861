#pragma once
// The prompt shown while the game needs a network connection and has none.

#include "engine/core/Event.h"

#include "game/game_ui/IPanel.h"

namespace GameUI {

class INetworkPrompt : public IPanel {
public:
    // Raised when the player asks to try the connection again.
    virtual Engine::Event<>& RetryClicked() = 0;
    // Shows the connection state.
    virtual void SetStatus(bool hasNetworkConnection) = 0;
};

}  // namespace GameUI
