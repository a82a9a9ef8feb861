#pragma once
// The button that offers to skip a stage for a rewarded video.

#include "engine/core/Event.h"

#include "game/game_ui/IPanel.h"

namespace GameUI {

class ISkipButton : public IPanel {
public:
    // True when the skip video was watched to the end, false otherwise.
    virtual Engine::Event<bool>& RewardWatched() = 0;
};

}  // namespace GameUI
