#pragma once
// The tutorial hand that shows the swipe to make.

#include "engine/core/Vector2Int.h"

#include "game/game_ui/IPanel.h"

namespace GameUI {

class ITutorialUI : public IPanel {
public:
    // Starts (or restarts) the looping hint for a swipe in `direction`, a unit grid vector; (0, 0)
    // shows the right-swipe hint.
    virtual void Show(Engine::Vector2Int direction) = 0;
};

}  // namespace GameUI
