#pragma once
// The fewest swipes for a stage whose rule set draws random numbers (a merge-target boss drops blocks
// at random): under one generator state installed at the start, every swipe sequence has one outcome,
// so a breadth-first search over sequences played through the real swipe engine (StageSimulator)
// finds the shortest win under that state. Each sequence is replayed from the start, so the search is
// slow next to the board kernel's and meant for the short merge-target stages.

#include <vector>

#include "engine/core/Random.h"

#include "game/core/map/LevelGrid.h"
#include "game/core/solver/Solver.h"

namespace CoreMechanic::Solver {

class SeededSolver {
public:
    // Boards are told apart by their pieces, the generator state and the parity of the swipes made
    // (blocks drop after every second swipe). The engine's global generator is left as the last
    // replay had it. Throws what the swipe engine throws.
    static SolveResult Solve(const Map::LevelGrid& stage, Engine::RandomState seed,
                             const SolveOptions& options);
    // Whether the swipes win the stage under that generator state.
    static bool Wins(const Map::LevelGrid& stage, Engine::RandomState seed, const std::vector<int>& swipes);
};

}  // namespace CoreMechanic::Solver
