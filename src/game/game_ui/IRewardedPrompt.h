#pragma once
// The offer of a bonus pack in exchange for a rewarded video.

#include <memory>

#include "engine/core/Event.h"

#include "game/game_ui/IPanel.h"

namespace Configs {
class Rewarded;
}

namespace GameUI {

class IRewardedPrompt : public IPanel {
public:
    // Raised once: true when the player earned the bonus (video watched to the end, or accepted where
    // no video is required), false when the player declined or the video was not completed. The prompt
    // stays until its owner calls Hide().
    virtual Engine::Event<bool>& RewardWatched() = 0;
    // Presents the offer of the pack.
    virtual void Show(std::shared_ptr<const Configs::Rewarded> rewarded) = 0;
};

}  // namespace GameUI
