// The autoplay's plan for a stage wins it on the real swipe engine: the reference solution turned and
// mirrored with a replayed board, and the solver's fewest swipes where no stored solution fits.

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/helpers/StagePlanner.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelMutator.h"

#include "support/StageText.h"

namespace {

using CoreMechanic::StagePlanner;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelMutator;

bool Wins(const LevelGrid& stage, const std::vector<Engine::Vector2Int>& plan) {
    CoreMechanic::StageSimulator simulator;
    simulator.Start(stage);
    for (Engine::Vector2Int swipe : plan) {
        if (!simulator.Won())
            simulator.Swipe(swipe);
    }
    return simulator.Won();
}

// Won by Right, Up; the solution stored with it is that one.
constexpr const char* kStage = R"({"size":{"x":3,"y":4},"solution":["Right","Up"],"entities":[
    {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
    {"type":"Block","position":{"x":2,"y":1},"extraValue":1},
    {"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":2,"y":3}}]})";

TEST(StagePlanner, PlansWinningSwipesForStoredTurnedAndUnsolvedStages) {
    Engine::Log::SetEnabled(false);
    const LevelGrid stored = TestSupport::StageFromText(kStage);
    EXPECT_EQ(StagePlanner::Plan(stored), (std::vector<Engine::Vector2Int>{{1, 0}, {0, 1}}));

    // Replays turn and mirror the board but keep the stored swipes.
    LevelGrid replayed = stored;
    LevelMutator::Rotate(replayed, LevelMutator::Rotate90);
    LevelMutator::Mirror(replayed, LevelMutator::ReflectVertical);
    EXPECT_TRUE(Wins(replayed, StagePlanner::Plan(replayed)));

    // A stored solution that fits no turn of the board: the solver's fewest swipes.
    LevelGrid wrong = stored;
    wrong.SetSolution(std::vector<LevelGrid::Direction>{LevelGrid::Direction::Down});
    const auto planned = StagePlanner::Plan(wrong);
    EXPECT_EQ(planned.size(), 2u);
    EXPECT_TRUE(Wins(wrong, planned));

    // Seventeen swipes at the fewest, and no stored solution: found all the same.
    const LevelGrid deep = TestSupport::StageFromText(R"({"size":{"x":5,"y":5},"entities":[
        {"type":"Block","position":{"x":4,"y":1},"extraValue":4},{"type":"Block","position":{"x":4,"y":2},"extraValue":1},
        {"type":"Block","position":{"x":1,"y":3},"extraValue":1},{"type":"Block","position":{"x":2,"y":3},"extraValue":3},
        {"type":"Block","position":{"x":4,"y":3},"extraValue":2},
        {"type":"Wall","position":{"x":2,"y":4}},{"type":"Wall","position":{"x":1,"y":1}},{"type":"Wall","position":{"x":3,"y":3}},
        {"type":"Wall","position":{"x":2,"y":0}},{"type":"Wall","position":{"x":3,"y":1}},{"type":"Wall","position":{"x":3,"y":4}}]})");
    const auto longPlan = StagePlanner::Plan(deep);
    EXPECT_EQ(longPlan.size(), 17u);
    EXPECT_TRUE(Wins(deep, longPlan));
    Engine::Log::SetEnabled(true);
}

}  // namespace
