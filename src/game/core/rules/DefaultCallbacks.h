#pragma once
// The rule set of every stage that is not a boss stage: won when fewer than two blocks are left, as
// under the base rules, but the board of a special level (magnets, moving walls, locks, gates) is swept
// clear around the remaining block as the stage ends.

#include "engine/tasks/Task.h"

#include "game/core/board/EntitiesManager.h"

namespace CoreMechanic {

class IBoardSweep;

class DefaultCallbacks : public EntitiesManager::Callbacks {
public:
    DefaultCallbacks(EntitiesManager& manager, IBoardSweep& levelAnimator);

    // With fewer than two blocks left: starts the sweep on a special board (without waiting for it) and
    // ends the stage, won by the remaining block, or by none on a board that holds no block.
    Engine::Task<> OnAfterSwipe() override;

private:
    IBoardSweep* _levelAnimator;
};

}  // namespace CoreMechanic
