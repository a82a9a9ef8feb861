#pragma once
// The bar that shows the way to the next special level (or to the next bonus level).

#include <memory>

#include "game/game_ui/IPanel.h"

namespace CoreMechanic::Map {
class Level;
}

namespace GameUI {

class IProgressBar : public IPanel {
public:
    // Marks the next special level, which comes after `target` more levels.
    virtual void SetTarget(std::shared_ptr<const CoreMechanic::Map::Level> level, int target) = 0;
    // Marks the next bonus level, `target` levels ahead.
    virtual void SetRewarded(int target) = 0;
    // Shows or hides the bar without removing it.
    virtual void SetActive(bool isActive) = 0;
    // Moves the player one node forward after a completed level.
    virtual void Next() = 0;
    // Moves the bar to the background while another bar is shown over it, or brings it back.
    virtual void SetSecondary(bool isSecondary) = 0;
};

}  // namespace GameUI
