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

namespace {

using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::SolveOptions;
using CoreMechanic::Solver::Solver;

LevelGrid Stage(const char* text) {
    LevelGrid stage = CoreMechanic::Map::LevelJson::StageFromJson(nlohmann::ordered_json::parse(text));
    stage.Validate();
    return stage;
}

// No single swipe wins: one block has to be brought into line with the other first.
const char* kTwoSwipes = R"({"size":{"x":3,"y":3},"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Block","position":{"x":2,"y":1},"extraValue":1},
    {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":2,"y":2}}]})";

TEST(Solver, FindsTheFewestSwipesAndTheGameAgrees) {
    const LevelGrid stage = Stage(kTwoSwipes);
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
    const auto never = Solver::Solve(BoardKernel(Stage(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":2}]})")));
    EXPECT_FALSE(never.solvable);
    EXPECT_FALSE(never.limitReached);

    SolveOptions shortSearch;
    shortSearch.maxSwipes = 1;
    EXPECT_FALSE(Solver::Solve(BoardKernel(Stage(kTwoSwipes)), shortSearch).solvable);

    SolveOptions fewStates;
    fewStates.maxStates = 3;
    const auto limited = Solver::Solve(BoardKernel(Stage(kTwoSwipes)), fewStates);
    EXPECT_FALSE(limited.solvable);
    EXPECT_TRUE(limited.limitReached);
}

TEST(Solver, SolvesUnderTheStagesRuleSet) {
    // Two blocks stay, but every cell gets painted in one swipe.
    const auto paint = Solver::Solve(BoardKernel(Stage(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":2},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":2},
        {"type":"BossPaint","position":{"x":-1,"y":-1}}]})")));
    ASSERT_TRUE(paint.solvable);
    EXPECT_EQ(paint.swipes, std::vector<int>{1});
}

TEST(SeededSolver, SolvesAMergeTargetUnderTheGivenGeneratorState) {
    // Two 1s make a 2; the target 3 needs a second 2, which only the drops can bring.
    const LevelGrid stage = Stage(R"({"size":{"x":3,"y":3},"entities":[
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
