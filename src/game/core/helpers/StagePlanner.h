#pragma once
// The swipes that win a stage as it stands, for the game's autoplay: the stage's reference solution
// when it wins the board (for a replayed, mutated copy: the solution turned and mirrored the way the
// board was, found by trying the eight turns and mirrors on the board kernel), else the fewest swipes the
// solver finds. Empty when neither answers: a merge-target stage (its blocks drop at random), a
// board beyond the kernel, or no win within the search.

#include <vector>

#include "engine/core/Vector2Int.h"

#include "game/core/map/LevelGrid.h"

namespace CoreMechanic {

class StagePlanner {
public:
    // The search where no stored solution fits: as long as the designers' solver looks (the longest
    // shipped stages take 15 swipes), bounded by the states it may meet.
    static constexpr int kSearchSwipes = 30;
    static constexpr int kSearchStates = 300'000;

    static std::vector<Engine::Vector2Int> Plan(const Map::LevelGrid& stage);

    // The reference solution as seen on the board turned by `quarterTurns` (clockwise) after an
    // optional left-right mirror; directions 0 up, 1 right, 2 down, 3 left.
    static std::vector<int> Transform(const std::vector<int>& swipes, bool mirror, int quarterTurns);
};

}  // namespace CoreMechanic
