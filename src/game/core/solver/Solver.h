#pragma once
// Finds the fewest swipes that win a stage: a breadth-first search over the board kernel's states,
// one state visited once (the 64-bit state hash is the visited set). Swipes that move nothing are not
// moves. Besides the solution it measures how the stage plays: how many states lie within reach, how
// many swipes change the board on average, and how many merges the solution makes.

#include <cstdint>
#include <vector>

#include "game/core/solver/BoardKernel.h"

namespace CoreMechanic::Solver {

struct SolveOptions {
    // The default memory bound: 2 GiB, well under the designers' machines.
    static constexpr int64_t kDefaultMaxMemory = int64_t{2} << 30;

    // Longest solution looked for.
    int32_t maxSwipes = 30;
    // The search gives up (limitReached) once it has met this many distinct states.
    int64_t maxStates = 4'000'000;
    // The search gives up (limitReached, memoryLimitReached) before its tables (visited set, the
    // states of two layers, the way back) would take more than this many bytes.
    int64_t maxMemory = kDefaultMaxMemory;
};

struct SolveResult {
    bool solvable = false;
    // The search stopped at maxStates or maxMemory before it could tell; solvable is then false.
    bool limitReached = false;
    // It was maxMemory that stopped it.
    bool memoryLimitReached = false;
    // The most bytes the search's tables held at once.
    int64_t memoryBytes = 0;
    // The fewest swipes that win, as directions 0 up, 1 right, 2 down, 3 left.
    std::vector<int> swipes;
    // Distinct states met, the start included.
    int64_t states = 0;
    // Average number of swipes that change the board, over the states expanded.
    double branching = 0;
    // Merges made along the solution.
    int32_t merges = 0;
};

class Solver {
public:
    static SolveResult Solve(const BoardKernel& kernel, const SolveOptions& options = {});
    // Replays swipes from the start; the state reached and the merges made on the way.
    static KernelState Play(const BoardKernel& kernel, const std::vector<int>& swipes,
                            int32_t* merges = nullptr);
};

// The direction names of the level files ("Up", "Right", "Down", "Left") and of the tool ("up", ...).
const char* DirectionName(int direction);
const char* DirectionOption(int direction);

}  // namespace CoreMechanic::Solver
