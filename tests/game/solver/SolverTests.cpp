// The solver finds the fewest swipes (checked against the real swipe engine), tells an unsolvable
// stage from one whose solution is longer than allowed, and stops at its state limit.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/solver/SeededSolver.h"
#include "game/core/solver/Solver.h"

#include "support/StageText.h"

namespace {

using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::SolveOptions;
using CoreMechanic::Solver::Solver;

// No single swipe wins: one block has to be brought into line with the other first.
const char* kTwoSwipes = R"({"size":{"x":3,"y":3},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Block","position":{"x":2,"y":1},"extraValue":1},
    {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":2,"y":2}}]})";

TEST(Solver, FindsTheFewestSwipesAndTheGameAgrees) {
    const LevelGrid stage = TestSupport::StageFromText(kTwoSwipes);
    const auto result = Solver::Solve(BoardKernel(stage));
    ASSERT_TRUE(result.solvable);
    EXPECT_EQ(result.swipes.size(), 2u);
    EXPECT_EQ(result.merges, 1);
    EXPECT_GT(result.states, 2);
    EXPECT_GT(result.branching, 1.0);

    Engine::Log::SetEnabled(false);
    CoreMechanic::StageSimulator simulator;
    simulator.Start(stage);
    for (int direction : result.swipes)
        simulator.Swipe(Engine::kDirections[direction]);
    Engine::Log::SetEnabled(true);
    EXPECT_TRUE(simulator.Won());
}

TEST(Solver, TellsNoSolutionFromALimit) {
    // Values that can never pair up: the whole state space is searched.
    const auto never =
        Solver::Solve(BoardKernel(TestSupport::StageFromText(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":2}]})")));
    EXPECT_FALSE(never.solvable);
    EXPECT_FALSE(never.limitReached);

    SolveOptions shortSearch;
    shortSearch.maxSwipes = 1;
    EXPECT_FALSE(Solver::Solve(BoardKernel(TestSupport::StageFromText(kTwoSwipes)), shortSearch).solvable);

    SolveOptions fewStates;
    fewStates.maxStates = 3;
    const auto limited = Solver::Solve(BoardKernel(TestSupport::StageFromText(kTwoSwipes)), fewStates);
    EXPECT_FALSE(limited.solvable);
    EXPECT_TRUE(limited.limitReached);
}

// Blocks that never pair up on walls: thousands of states, all searched without a limit.
const char* kWideSearch = R"({"size":{"x":5,"y":5},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},{"type":"Block","position":{"x":4,"y":0},"extraValue":2},
    {"type":"Block","position":{"x":2,"y":1},"extraValue":3},{"type":"Block","position":{"x":0,"y":2},"extraValue":4},
    {"type":"Block","position":{"x":4,"y":4},"extraValue":5},{"type":"Wall","position":{"x":1,"y":1}},
    {"type":"Wall","position":{"x":3,"y":3}}]})";

TEST(Solver, StopsExactlyAtTheStateLimit) {
    const BoardKernel kernel(TestSupport::StageFromText(kWideSearch));
    const auto whole = Solver::Solve(kernel);
    ASSERT_FALSE(whole.solvable);
    ASSERT_FALSE(whole.limitReached);
    ASSERT_GT(whole.states, 1000);
    for (const int64_t limit : {int64_t{1}, int64_t{2}, int64_t{7}, int64_t{100}, whole.states - 1}) {
        SCOPED_TRACE(limit);
        SolveOptions options;
        options.maxStates = limit;
        const auto limited = Solver::Solve(kernel, options);
        EXPECT_FALSE(limited.solvable);
        EXPECT_TRUE(limited.limitReached);
        EXPECT_FALSE(limited.memoryLimitReached);
        EXPECT_EQ(limited.states, limit);
    }
    // A limit the whole space fits in is not reached.
    SolveOptions exact;
    exact.maxStates = whole.states + 1;
    EXPECT_FALSE(Solver::Solve(kernel, exact).limitReached);
}

TEST(Solver, StaysWithinItsMemoryBound) {
    const BoardKernel kernel(TestSupport::StageFromText(kWideSearch));
    const auto whole = Solver::Solve(kernel);
    EXPECT_GT(whole.memoryBytes, 0);
    EXPECT_LE(whole.memoryBytes, SolveOptions::kDefaultMaxMemory);
    // The visited set alone starts at 512 KiB: a bound just above it lets the search begin, and the
    // first table that would grow past it stops the search.
    for (const int64_t bound : {int64_t{1}, int64_t{600} << 10, whole.memoryBytes - 1}) {
        SCOPED_TRACE(bound);
        SolveOptions options;
        options.maxMemory = bound;
        const auto limited = Solver::Solve(kernel, options);
        EXPECT_FALSE(limited.solvable);
        EXPECT_TRUE(limited.limitReached);
        EXPECT_TRUE(limited.memoryLimitReached);
        EXPECT_LT(limited.states, whole.states);
        if (bound > 1) {
            EXPECT_LE(limited.memoryBytes, bound);
        }
    }
    SolveOptions roomy;
    roomy.maxMemory = whole.memoryBytes * 4;
    EXPECT_EQ(Solver::Solve(kernel, roomy).states, whole.states);
}

TEST(Solver, SolvesUnderTheStagesRuleSet) {
    // Two blocks stay, but every cell gets painted in one swipe.
    const auto paint =
        Solver::Solve(BoardKernel(TestSupport::StageFromText(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":2},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":2},
        {"type":"BossPaint","position":{"x":-1,"y":-1}}]})")));
    ASSERT_TRUE(paint.solvable);
    EXPECT_EQ(paint.swipes, std::vector<int>{1});
}

TEST(SeededSolver, SolvesAMergeTargetUnderTheGivenGeneratorState) {
    // Two 1s make a 2; the target 3 needs a second 2, which only the drops can bring.
    const LevelGrid stage = TestSupport::StageFromText(R"({"size":{"x":3,"y":3},"entities":[
        {"type":"BossMergeTarget","position":{"x":-1,"y":-1},"extraValue":3},
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":2},"extraValue":1}]})");
    Engine::Log::SetEnabled(false);
    for (const Engine::RandomState seed :
         {CoreMechanic::StageSimulator::DefaultRandomState(), Engine::RandomState{1, 2, 3, 4}}) {
        SolveOptions options;
        options.maxSwipes = 8;
        const auto result = CoreMechanic::Solver::SeededSolver::Solve(stage, seed, options);
        ASSERT_TRUE(result.solvable);
        EXPECT_GE(result.swipes.size(), 3u);
        // A fresh engine under the same state wins with it; one swipe fewer does not.
        EXPECT_TRUE(CoreMechanic::Solver::SeededSolver::Wins(stage, seed, result.swipes));
        std::vector<int> shorter(result.swipes.begin(), result.swipes.end() - 1);
        EXPECT_FALSE(CoreMechanic::Solver::SeededSolver::Wins(stage, seed, shorter));
    }
    Engine::Log::SetEnabled(true);
}

}  // namespace
