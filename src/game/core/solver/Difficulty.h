#pragma once
// How hard a stage plays, beyond its fewest swipes: the whole space of boards reachable from the start
// (won boards end the stage and lead nowhere), the share of it from which no win can be reached any
// more, how many first swipes start a shortest win, and how often a player who swipes at random wins.

#include <cstdint>

#include "game/core/solver/BoardKernel.h"

namespace CoreMechanic::Solver {

struct DifficultyOptions {
    // The most distinct boards explored; a larger space is measured over the part explored.
    int64_t maxStates = 200'000;
    // The random players: how many, how many swipes each may make, and the seed of their choices.
    int32_t randomPlayers = 1000;
    int32_t randomSwipes = 60;
    uint64_t randomSeed = 1;
};

struct Difficulty {
    // Distinct boards reachable from the start, the start and won boards included.
    int64_t reachable = 0;
    // Every reachable board was explored (false: the counts are over the first maxStates met, and
    // boards whose swipes were not explored count as not dead).
    bool complete = false;
    // The share of the reachable boards from which no win can be reached.
    double deadShare = 0;
    // The first swipes that start a shortest win (0 when no win is reachable).
    int32_t optimalFirstMoves = 0;
    // The share of random players that won within randomSwipes swipes. Each swipe is one of those that
    // change the board, picked uniformly; a player on a board that no swipe changes has lost.
    double randomWin = 0;
    int32_t randomPlayers = 0;
    int32_t randomSwipes = 0;
    uint64_t randomSeed = 0;
};

Difficulty MeasureDifficulty(const BoardKernel& kernel, const DifficultyOptions& options = {});

}  // namespace CoreMechanic::Solver
