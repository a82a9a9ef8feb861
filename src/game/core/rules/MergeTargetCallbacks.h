#pragma once
// The rule set of a merge-target boss stage: the stage is won by building one block of the target
// value. While the target is not reached the board never empties: after every second swipe that moved
// something without reaching it, and after every such swipe that leaves a single block, new small
// blocks drop onto random free cells (two when one block is left: a 1 and a random one). The highest
// value built so far goes to the boss feedback. Reaching the target blocks further swipes, sweeps the
// board around the winning block and ends the stage 0.3 s after the sweep.
//
// Per stage: the provider sets Target (which resets the swipe counter) whenever it hands the rule set
// out, for a new stage and for a restart; OnBeforeNewLevel clears the cell flags and both it and
// OnLevelRestarted recompute the highest value.

#include <cstdint>
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/tasks/Task.h"

#include "game/core/board/EntitiesManager.h"

namespace CoreMechanic::Map {
class LevelBuilder;
}

namespace CoreMechanic {

class IBoardSweep;
class IBossFeedback;

class MergeTargetCallbacks : public EntitiesManager::Callbacks {
public:
    // Seconds from the end of the sweep to the end of the stage.
    static constexpr double kEndDelaySeconds = 0.3;

    MergeTargetCallbacks(EntitiesManager& manager, Map::LevelBuilder& levelBuilder,
                         IBoardSweep& levelAnimator, IBossFeedback& uiManager);

    void OnBeforeNewLevel() override;
    Engine::Task<> OnLevelRestarted() override;
    Engine::Task<> OnAfterSwipe() override;
    // The count of unsuccessful swipes (whose parity decides the next drop) and the highest value built.
    std::vector<int32_t> SaveState() const override;
    void RestoreState(const std::vector<int32_t>& state) override;

    int32_t Target() const { return _target; }
    // Also starts the count of unsuccessful swipes afresh.
    void SetTarget(int32_t target);

    // Sweeps the board around the block at `index` of the block list, waits, and ends the stage with it.
    Engine::Task<> CompleteLevel(size_t index);
    // A block of `value` (-1: 1 or 2 at random) on a random cell that no entity occupies; nothing when
    // every cell is taken. Trusts the cell flags (rebuilt right before spawning after a swipe).
    void SpawnBlock(int32_t value);

private:
    int32_t HighestBlockValue() const;
    void MarkOccupiedCells();

    Map::LevelBuilder* _levelBuilder;
    IBoardSweep* _levelAnimator;
    IBossFeedback* _uiManager;

    // One flag per cell, index y * width + x: some entity stands there.
    std::vector<bool> _occupiedPositions;
    int32_t _target = 0;
    int32_t _currentMax = 0;
    // Swipes of this stage that moved something and did not reach the target.
    int32_t _swipes = 0;
};

}  // namespace CoreMechanic
