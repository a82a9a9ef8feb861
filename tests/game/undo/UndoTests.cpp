// Undo through the real swipe engine (the stage simulator, which keeps its steps with the game's own
// BoardHistory): a swipe undone puts back exactly the board it started from (entities, the rule set's
// state, the generator), so the same swipe again ends on the same board; and undo is refused where
// the game refuses it.

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/board/EntityTypes.h"
#include "game/core/helpers/BoardJson.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"

#include "support/StageText.h"

namespace CoreMechanic {
// Failures print the boards as the tool does.
void PrintTo(const BoardSnapshot& board, std::ostream* out) {
    // The rule state and the generator are added because undo must restore them too: boards that
    // differ only there would otherwise be hard to tell apart in a failure message.
    nlohmann::ordered_json json = BoardJson(board, false);
    json["rules"] = board.rules;
    json["random"] = {board.random.s0, board.random.s1, board.random.s2, board.random.s3};
    *out << json.dump();
}
}  // namespace CoreMechanic

namespace {

using CoreMechanic::BoardSnapshot;
using CoreMechanic::StageSimulator;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::LevelGrid;

// The cases use this to tell an entity that was taken, opened or used up from one still on the
// board.
int Count(const BoardSnapshot& board, EntityTypes type) {
    return static_cast<int>(std::count_if(board.entities.begin(), board.entities.end(),
                                          [type](const auto& entity) { return entity.type == type; }));
}

// One stage and the swipes to play on it. Each swipe, the undone one included, has to move
// something, and the undone one must not win, or the test stops at an assertion.
struct UndoCase {
    const char* name;
    const char* stage;
    std::vector<int> before;  // swipes played first
    int undone;               // the swipe that is undone, then played again
    // What the undone swipe did, told from the boards before and after it.
    std::function<bool(const BoardSnapshot& from, const BoardSnapshot& to)> did;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const UndoCase& test, std::ostream* out) {
    *out << test.name;
}

class Undo : public ::testing::TestWithParam<UndoCase> {
protected:
    // The log switch is global, so TearDown turns it on again; GoogleTest runs that even when an
    // assertion ends the test early.
    void SetUp() override { Engine::Log::SetEnabled(false); }
    void TearDown() override { Engine::Log::SetEnabled(true); }
};

TEST_P(Undo, PutsBackTheBoardAndTheSameSwipeEndsTheSameWay) {
    const UndoCase& test = GetParam();
    StageSimulator simulator;
    simulator.Start(TestSupport::StageFromText(test.stage));
    // A swipe that moves nothing adds no step, so each one is checked here; the step count
    // compared below relies on it.
    for (int direction : test.before)
        ASSERT_TRUE(simulator.Swipe(Engine::kDirections[direction]).moved);
    const BoardSnapshot from = simulator.Snapshot();

    ASSERT_TRUE(simulator.Swipe(Engine::kDirections[test.undone]).moved);
    // Undo is refused after a win, so a winning swipe could not serve as the undone one.
    ASSERT_FALSE(simulator.Won());
    const BoardSnapshot to = simulator.Snapshot();
    // Without this check a case could pass while its obstacle did nothing, for example after a
    // change in the rules.
    ASSERT_TRUE(test.did(from, to)) << "the swipe did not do what the case is about";

    ASSERT_TRUE(simulator.Undo());
    EXPECT_EQ(simulator.Snapshot(), from);
    // Undo takes off one step only: PaintStep plays one swipe first, so after two swipes and one
    // undo one step is left.
    EXPECT_EQ(simulator.UndoSteps(), test.before.size());

    ASSERT_TRUE(simulator.Swipe(Engine::kDirections[test.undone]).moved);
    // The snapshot holds the generator as well, so a state that looked restored but drew
    // differently would show up here.
    EXPECT_EQ(simulator.Snapshot(), to);
}

// Directions: 0 up, 1 right, 2 down, 3 left.
const UndoCase kCases[] = {
    {"KeyTakenLockOpened",
     R"({"size":{"x":4,"y":2},"entities":[
        {"type":"Key","position":{"x":0,"y":0}},{"type":"Lock","position":{"x":3,"y":0}},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":1},
        {"type":"Block","position":{"x":3,"y":1},"extraValue":2}]})",
     {},
     1,
     [](const BoardSnapshot& from, const BoardSnapshot& to) {
         // The swipe removes both the lock and the key, so undo has to bring back entities that
         // are no longer on the board.
         return Count(from, EntityTypes::Lock) == 1 && Count(to, EntityTypes::Lock) == 0 &&
                Count(to, EntityTypes::Key) == 0;
     }},
    {"MovingWallMagnetAndGate",
     R"({"size":{"x":4,"y":3},"entities":[
        {"type":"Block","position":{"x":0,"y":2},"extraValue":1},
        {"type":"Wall","position":{"x":3,"y":2}},
        {"type":"MathGate","position":{"x":2,"y":2},"extraValue":2},
        {"type":"MovingWall","position":{"x":0,"y":0}},
        {"type":"Magnet","position":{"x":2,"y":1}},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":3}]})",
     {},
     1,
     [](const BoardSnapshot& from, const BoardSnapshot& to) {
         // The gate and the magnet are both gone after the swipe, so one undo must restore them
         // together with the positions of what moved.
         return Count(from, EntityTypes::MathGate) == 1 && Count(to, EntityTypes::MathGate) == 0 &&
                Count(to, EntityTypes::Magnet) == 0 && from.entities != to.entities;
     }},
    {"PaintStep",
     R"({"size":{"x":3,"y":3},"entities":[
        {"type":"BossPaint","position":{"x":-1,"y":-1}},
        {"type":"Block","position":{"x":0,"y":0},"extraValue":3},
        {"type":"Wall","position":{"x":1,"y":1}},
        {"type":"Block","position":{"x":2,"y":2},"extraValue":2}]})",
     {1},
     0,
     [](const BoardSnapshot& from, const BoardSnapshot& to) { return from.rules != to.rules; }},
    {"StickyPair",
     R"({"size":{"x":4,"y":3},"entities":[
        {"type":"BossSticky","position":{"x":1,"y":1}},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":1},
        {"type":"Block","position":{"x":3,"y":0},"extraValue":2},
        {"type":"Block","position":{"x":3,"y":2},"extraValue":3}]})",
     {},
     0,
     [](const BoardSnapshot& from, const BoardSnapshot& to) {
         // Entities are indexed in the order of the stage text: 0 is the BossSticky, 1 the block
         // beside it. Up adds one to y, so they go from (1, 1) and (0, 1) to row 2 in the same
         // swipe.
         return from.entities[0].position.y == 1 && to.entities[0].position.y == 2 &&
                to.entities[1].position == Engine::Vector2Int(0, 2);
     }},
    {"MergeTargetDrop",
     R"({"size":{"x":4,"y":4},"entities":[
        {"type":"BossMergeTarget","position":{"x":-1,"y":-1},"extraValue":9},
        {"type":"Block","position":{"x":0,"y":3},"extraValue":3},
        {"type":"Block","position":{"x":3,"y":0},"extraValue":4}]})",
     {0},
     1,
     [](const BoardSnapshot& from, const BoardSnapshot& to) {
         // More blocks and a changed generator mean the swipe drew a random drop. Replaying it
         // gives the same drop only if undo also put the generator back.
         return Count(to, EntityTypes::Block) > Count(from, EntityTypes::Block) && from.random != to.random;
     }},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EveryObstacleAndRuleSet, Undo, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three moments are covered: before any swipe, in the middle of one, and after the only step has
// been taken back.
TEST(UndoRefused, AtTheStagesStartAndWhileASwipeIsResolved) {
    Engine::Log::SetEnabled(false);
    StageSimulator simulator;
    simulator.Start(TestSupport::StageFromText(kCases[0].stage));
    EXPECT_FALSE(simulator.Undo());
    ASSERT_TRUE(simulator.Swipe(Engine::kDirections[1]).moved);

    // A swipe that moves nothing tells ReadyToMove while the engine still resolves it.
    bool refused = false;
    auto& manager = simulator.Manager();
    // Undo is tried only while the engine reports a swipe in progress, and the flag starts false,
    // so the test also fails if the event never fires or fires after the swipe has ended.
    const auto subscription =
        manager.ReadyToMove.Subscribe([&] { refused = manager.IsSwiping() && !simulator.Undo(); });
    // The first swipe right already pushed everything as far as it goes, so the same swipe again
    // moves nothing.
    EXPECT_FALSE(simulator.Swipe(Engine::kDirections[1]).moved);
    manager.ReadyToMove.Unsubscribe(subscription);
    EXPECT_TRUE(refused);
    // A swipe that moved nothing is no step: one undo goes back to the start, the next is refused.
    EXPECT_TRUE(simulator.Undo());
    EXPECT_FALSE(simulator.Undo());
    Engine::Log::SetEnabled(true);
}

// The two equal blocks share a row, and one swipe right merges them into the last block, which
// wins. That swipe did move, so the refusal comes from the win and not from a lack of steps.
TEST(UndoRefused, OnceTheStageWasWon) {
    Engine::Log::SetEnabled(false);
    StageSimulator simulator;
    simulator.Start(TestSupport::StageFromText(R"({"size":{"x":3,"y":1},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":0},"extraValue":1}]})"));
    ASSERT_TRUE(simulator.Swipe(Engine::kDirections[1]).moved);
    ASSERT_TRUE(simulator.Won());
    EXPECT_FALSE(simulator.Undo());
    Engine::Log::SetEnabled(true);
}

}  // namespace
