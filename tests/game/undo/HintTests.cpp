// The hint through the real swipe engine: its direction is the first move of a shortest win (the
// solver's minimum from the board it leads to is one less), on boards of every rule set, from a
// stage's start and from a board met during play; a lost board answers "no win"; and a search over
// its budget answers "no hint" after bounded slices of work.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/solver/HintSearch.h"
#include "game/core/solver/SeededSolver.h"

#include "support/StageText.h"

namespace {

using CoreMechanic::StageSimulator;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::HintAnswer;
using CoreMechanic::Solver::HintBudget;
using CoreMechanic::Solver::HintSearch;
using Outcome = HintAnswer::Outcome;

LevelGrid ShippedStage(const std::string& file, size_t index) {
    const auto level =
        CoreMechanic::Map::LevelFile::Load(std::string(MERGEWAY_ASSETS_DIR) + "/levels/" + file);
    LevelGrid stage = level->Grids().at(index);
    stage.Validate();
    return stage;
}

struct HintCase {
    const char* name;
    LevelGrid stage;
    std::vector<int> played;  // swipes played before the hint is asked
    int minimum;              // fewest swipes that win from there
};

void PrintTo(const HintCase& test, std::ostream* out) {
    *out << test.name;
}

class Hint : public ::testing::TestWithParam<HintCase> {
protected:
    void SetUp() override { Engine::Log::SetEnabled(false); }
    void TearDown() override { Engine::Log::SetEnabled(true); }
};

TEST_P(Hint, IsTheFirstMoveOfAShortestWin) {
    const HintCase& test = GetParam();
    StageSimulator simulator;
    simulator.Start(test.stage);
    for (int direction : test.played)
        simulator.Swipe(Engine::kDirections[direction]);
    ASSERT_FALSE(simulator.Won());

    const HintAnswer hint = HintSearch::Run(simulator.Snapshot());
    ASSERT_EQ(hint.outcome, Outcome::Found) << hint.reason;
    EXPECT_EQ(hint.swipesToWin, test.minimum);

    // The hinted swipe leaves a board one swipe nearer a win.
    ASSERT_TRUE(simulator.Swipe(Engine::kDirections[hint.direction]).moved);
    if (test.minimum == 1) {
        EXPECT_TRUE(simulator.Won());
        return;
    }
    ASSERT_FALSE(simulator.Won());
    const HintAnswer next = HintSearch::Run(simulator.Snapshot());
    ASSERT_EQ(next.outcome, Outcome::Found) << next.reason;
    EXPECT_EQ(next.swipesToWin, test.minimum - 1);
}

std::vector<HintCase> Cases() {
    const char* twoSwipes = R"({"size":{"x":3,"y":3},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":1},
        {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":2,"y":2}}]})";
    return {
        {"TwoSwipesFromTheStart", TestSupport::StageFromText(twoSwipes), {}, 2},
        {"OneSwipeAfterTheFirst", TestSupport::StageFromText(twoSwipes), {1}, 1},
        {"TwoSwipesAfterAStepAside", TestSupport::StageFromText(twoSwipes), {0}, 2},
        {"PaintMidway",
         TestSupport::StageFromText(
             R"({"size":{"x":3,"y":2},"entities":[{"type":"BossPaint","position":{"x":-1,"y":-1}},
             {"type":"Block","position":{"x":0,"y":0},"extraValue":5}]})"),
         {1},
         2},
        {"MergeTarget",
         TestSupport::StageFromText(R"({"size":{"x":3,"y":3},"entities":[
             {"type":"BossMergeTarget","position":{"x":-1,"y":-1},"extraValue":3},
             {"type":"Block","position":{"x":0,"y":2},"extraValue":2},
             {"type":"Block","position":{"x":2,"y":0},"extraValue":2}]})"),
         {},
         2},
        // Shipped stages whose stored minima the content check keeps.
        {"ShippedLevel1", ShippedStage("Level_001.json", 0), {}, 1},
        {"ShippedLevel10", ShippedStage("Level_010.json", 0), {}, 3},
        {"ShippedLevel50Midway", ShippedStage("Level_050.json", 0), {3, 2}, 2},
    };
}

INSTANTIATE_TEST_SUITE_P(StagesWithKnownMinima, Hint, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HintOnMergeTargetBoards, AgreesWithTheSeededSolverOnTheShippedBosses) {
    Engine::Log::SetEnabled(false);
    for (const char* file :
         {"Level_BossMergeTarget.json", "Level_BossMergeTarget_2.json", "Level_BossMergeTarget_3.json"}) {
        const LevelGrid stage = ShippedStage(file, 0);
        CoreMechanic::Solver::SolveOptions options;
        options.maxSwipes = 12;
        const auto solved =
            CoreMechanic::Solver::SeededSolver::Solve(stage, StageSimulator::DefaultRandomState(), options);
        ASSERT_TRUE(solved.solvable) << file;
        StageSimulator simulator;
        simulator.Start(stage);
        const HintAnswer hint = HintSearch::Run(simulator.Snapshot());
        ASSERT_EQ(hint.outcome, Outcome::Found) << file << ": " << hint.reason;
        EXPECT_EQ(hint.swipesToWin, static_cast<int32_t>(solved.swipes.size())) << file;
    }
    Engine::Log::SetEnabled(true);
}

TEST(HintNoWin, OnALostBoard) {
    Engine::Log::SetEnabled(false);
    StageSimulator simulator;
    // 2^1 + 2^2 is no power of two: the blocks can never become one.
    simulator.Start(TestSupport::StageFromText(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":1},"extraValue":2}]})"));
    const HintAnswer answer = HintSearch::Run(simulator.Snapshot());
    EXPECT_EQ(answer.outcome, Outcome::NoWin);
    EXPECT_NE(answer.reason.find("undo"), std::string::npos);
    EXPECT_TRUE(HintSearch::IsPlainlyLost(simulator.Snapshot()));
    Engine::Log::SetEnabled(true);
}

TEST(HintNoWin, PlainlyLostOnlyWhereMergingCannotReachOneBlock) {
    Engine::Log::SetEnabled(false);
    StageSimulator simulator;
    // 1, 1, 2: the sum is a power of two (a win may exist), and a gate could change any sum.
    simulator.Start(TestSupport::StageFromText(R"({"size":{"x":4,"y":1},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":1,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":3,"y":0},"extraValue":2}]})"));
    EXPECT_FALSE(HintSearch::IsPlainlyLost(simulator.Snapshot()));
    simulator.Start(TestSupport::StageFromText(R"({"size":{"x":4,"y":1},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"MathGate","position":{"x":1,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":3,"y":0},"extraValue":3}]})"));
    EXPECT_FALSE(HintSearch::IsPlainlyLost(simulator.Snapshot()));
    Engine::Log::SetEnabled(true);
}

TEST(HintBudget, OverItAnswersNoHintInBoundedSlices) {
    Engine::Log::SetEnabled(false);
    StageSimulator simulator;
    simulator.Start(ShippedStage("Level_050.json", 0));
    HintBudget budget;
    budget.maxStates = 20;
    budget.statesPerStep = 3;
    HintSearch search(simulator.Snapshot(), budget);
    int steps = 0;
    int64_t seen = search.States();
    while (!search.Step()) {
        ++steps;
        // One slice expands at most statesPerStep boards, four swipes each.
        EXPECT_LE(search.States() - seen, budget.statesPerStep * 4);
        seen = search.States();
        ASSERT_LT(steps, 1000);
    }
    EXPECT_GT(steps, 0);
    EXPECT_EQ(search.Answer().outcome, Outcome::OverBudget);
    EXPECT_EQ(search.Answer().direction, -1);

    // A win longer than the longest hint looked for is no proof of a lost board.
    HintBudget shortHints;
    shortHints.maxSwipes = 2;
    EXPECT_EQ(HintSearch::Run(simulator.Snapshot(), shortHints).outcome, Outcome::OverBudget);
    Engine::Log::SetEnabled(true);
}

}  // namespace
