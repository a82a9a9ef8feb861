// The difficulty measures on one-row boards whose whole reachable space is worked out by hand (up and
// down never move anything there), and the random players' figure reproduced from its seed.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/solver/Difficulty.h"

#include "support/StageText.h"

namespace {

using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::Difficulty;
using CoreMechanic::Solver::DifficultyOptions;
using CoreMechanic::Solver::MeasureDifficulty;

BoardKernel Kernel(const char* text) {
    return BoardKernel(TestSupport::StageFromText(text));
}

// [1][ ][1]: left and right both merge the pair; nothing else is reachable.
const char* kPair = R"({"size":{"x":3,"y":1},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Block","position":{"x":2,"y":0},"extraValue":1}]})";
// [1][ ][1][gate +1]: left merges the pair; right sends the back block through the gate, leaving a 1
// and a 2 that never merge, in [ ][ ][1][2] and, swiped left, [1][2][ ][ ].
const char* kGateLoses = R"({"size":{"x":4,"y":1},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Block","position":{"x":2,"y":0},"extraValue":1},
    {"type":"MathGate","position":{"x":3,"y":0},"extraValue":1}]})";
// [1][wall][1]: nothing ever moves.
const char* kWalledOff = R"({"size":{"x":3,"y":1},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Wall","position":{"x":1,"y":0}},
    {"type":"Block","position":{"x":2,"y":0},"extraValue":1}]})";

TEST(Difficulty, MeasuresWorkedOutByHand) {
    struct Case {
        const char* name;
        const char* stage;
        int64_t reachable;
        double deadShare;
        int32_t optimalFirstMoves;
        double randomWinLow;
        double randomWinHigh;
    };
    const Case cases[] = {
        {"no dead board, two optimal first moves", kPair, 3, 0.0, 2, 1.0, 1.0},
        // Each random player's first swipe is left or right at even odds, and only left wins.
        {"one first swipe loses", kGateLoses, 4, 0.5, 1, 0.44, 0.56},
        {"every board dead", kWalledOff, 1, 1.0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Difficulty measured = MeasureDifficulty(Kernel(c.stage));
        EXPECT_TRUE(measured.complete);
        EXPECT_EQ(measured.reachable, c.reachable);
        EXPECT_DOUBLE_EQ(measured.deadShare, c.deadShare);
        EXPECT_EQ(measured.optimalFirstMoves, c.optimalFirstMoves);
        EXPECT_GE(measured.randomWin, c.randomWinLow);
        EXPECT_LE(measured.randomWin, c.randomWinHigh);
    }
}

TEST(Difficulty, RandomPlayersAreReproducedFromTheirSeed) {
    const BoardKernel kernel = Kernel(kGateLoses);
    DifficultyOptions options;
    options.randomSeed = 42;
    options.randomPlayers = 301;
    options.randomSwipes = 5;
    const Difficulty first = MeasureDifficulty(kernel, options);
    const Difficulty again = MeasureDifficulty(kernel, options);
    EXPECT_EQ(first.randomWin, again.randomWin);
    EXPECT_EQ(first.randomSeed, 42u);
    EXPECT_EQ(first.randomPlayers, 301);
    EXPECT_EQ(first.randomSwipes, 5);
    // 301 players: the share is a count of wins over 301.
    const double wins = first.randomWin * 301;
    EXPECT_NEAR(wins, static_cast<double>(static_cast<int>(wins + 0.5)), 1e-9);
    EXPECT_GT(first.randomWin, 0.0);
    EXPECT_LT(first.randomWin, 1.0);
}

TEST(Difficulty, AStateLimitMeasuresThePartExploredAndCountsNoUnknownBoardDead) {
    // Swipes are tried up, right, down, left: within 2 boards the start and the losing board are kept,
    // and each has a swipe that leads past the limit (left to the win, left to [1][2][ ][ ]).
    DifficultyOptions options;
    options.maxStates = 2;
    const Difficulty measured = MeasureDifficulty(Kernel(kGateLoses), options);
    EXPECT_FALSE(measured.complete);
    EXPECT_EQ(measured.reachable, 2);
    EXPECT_DOUBLE_EQ(measured.deadShare, 0.0);
    EXPECT_EQ(measured.optimalFirstMoves, 0);  // no win among the boards explored

    options.maxStates = 3;  // the win is kept now; only [1][2][ ][ ] is past the limit
    const Difficulty more = MeasureDifficulty(Kernel(kGateLoses), options);
    EXPECT_FALSE(more.complete);
    EXPECT_EQ(more.reachable, 3);
    EXPECT_DOUBLE_EQ(more.deadShare, 0.0);
    EXPECT_EQ(more.optimalFirstMoves, 1);
}

}  // namespace
