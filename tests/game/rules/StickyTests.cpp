// The sticky boss rules through the real swipe engine: what touches a boss stops with it.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/core/rules/StickyCallbacks.h"

#include "RulesHarness.h"

namespace RulesTests {
namespace {

using CoreMechanic::Map::LevelType;
using Engine::Vector2Int;

struct StickyCase {
    const char* name;
    const char* board;
    char swipe;  // U, R, D, L
    const char* expected;
};

Vector2Int Direction(char letter) {
    switch (letter) {
        case 'U':
            return Vector2Int::Up();
        case 'R':
            return Vector2Int::Right();
        case 'D':
            return Vector2Int::Down();
        default:
            return Vector2Int::Left();
    }
}

void PrintTo(const StickyCase& test, std::ostream* out) {
    *out << test.name;
}

class StickyScenarios : public testing::TestWithParam<StickyCase> {};

TEST_P(StickyScenarios, NeighboursStopWithTheBoss) {
    const StickyCase& test = GetParam();
    RulesHarness board;
    auto& rules = board.Start(RulesHarness::Stage(test.board, LevelType::BossSticky));
    ASSERT_NE(dynamic_cast<CoreMechanic::StickyCallbacks*>(&rules), nullptr);
    board.SwipeTo(Direction(test.swipe));
    EXPECT_EQ(board.Board(), test.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StickyScenarios,
    testing::Values(
        // The boss is held by the wall; the block above it stays instead of sliding on.
        StickyCase{"HeldBossHoldsTheBlockAbove", ". 1 . / # S .", 'L', ". 1 . / # S ."},
        // Sliding side by side nothing sticks, until the block is stopped: then the boss stops too.
        StickyCase{"SlidingTogetherUntilOneIsBlocked", ". # . 1 / . . . S", 'L', ". # 1 . / . . S ."},
        StickyCase{"SlidingTogetherFreely", ". . . 1 / . . . S", 'L', "1 . . . / S . . ."},
        // A block passing a stuck boss stops on the cell beside it.
        StickyCase{"PassingBlockIsCaught", "1 . . . / . . S #", 'R', ". . 1 . / . . S #"},
        // Nothing passes through a stuck boss: the mover behind it is a neighbour.
        StickyCase{"MoverBehindTheBossStops", "1 . S #", 'R', ". 1 S #"},
        // Static pieces beside the boss are never neighbours: the boss slides on.
        StickyCase{"WallIsNoNeighbour", ". # . / . S .", 'R', ". # . / . . S"},
        StickyCase{"LockIsNoNeighbour", ". L . / . S .", 'R', ". L . / . . S"},
        StickyCase{"GateIsNoNeighbour", ". +2 . / . S .", 'R', ". +2 . / . . S"},
        StickyCase{"MagnetIsNoNeighbour", ". M . / . S .", 'R', ". M . / . . S"},
        // Movable pieces are: a held key, moving wall or another boss holds the boss.
        StickyCase{"KeyHoldsTheBoss", ". K # / . S .", 'R', ". K # / . S ."},
        StickyCase{"MovingWallHoldsTheBoss", ". W # / . S .", 'R', ". W # / . S ."},
        StickyCase{"BossHoldsTheBoss", ". S # / . S .", 'R', ". S # / . S ."},
        // Blocks away from the boss merge as usual.
        StickyCase{"MergeAwayFromTheBoss", "1 1 . / . . . / S . .", 'R', ". . 2 / . . . / . . S"}),
    [](const testing::TestParamInfo<StickyCase>& info) { return std::string(info.param.name); });

TEST(StickyRules, ItStaysStuckOnlyForTheSwipe) {
    RulesHarness board;
    board.Start(RulesHarness::Stage(". 1 . / # S .", LevelType::BossSticky));
    board.SwipeTo(Vector2Int::Left());
    ASSERT_EQ(board.Board(), ". 1 . / # S .");
    board.SwipeTo(Vector2Int::Right());
    EXPECT_EQ(board.Board(), ". . 1 / # . S");
}

TEST(StickyRules, OneBlockLeftSweepsAndEnds) {
    for (const char* text : {"1 1 . / S . .", "1 1 . / Z . ."}) {
        SCOPED_TRACE(text);
        RulesHarness board;
        board.Start(RulesHarness::Stage(text, LevelType::BossSleepy));
        ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
        EXPECT_EQ(board.Winner(), "Block 2 (2, 1)");
        ASSERT_EQ(board.sweep->Requests().size(), 1u);
        ASSERT_EQ(board.sweep->Requests()[0].notAnimate.size(), 1u);
        EXPECT_EQ(board.sweep->Requests()[0].notAnimate[0], board.manager->Blocks()[0]);
        EXPECT_EQ(board.sweep->Requests()[0].swept, 1) << "the boss";
    }
}

TEST(StickyRules, ABoardWithoutBlocksEndsWithoutAWinner) {
    RulesHarness board;
    board.Start(RulesHarness::Stage("K . / S .", LevelType::BossSticky));
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.Winner(), "none");
}

TEST(StickyRules, ARestartFindsTheBossesAgain) {
    RulesHarness board;
    board.Start(RulesHarness::Stage(". 1 . / # S .", LevelType::BossSticky));
    board.SwipeTo(Vector2Int::Right());  // both slide right
    ASSERT_EQ(board.Board(), ". . 1 / # . S");
    board.Restart();
    board.SwipeTo(Vector2Int::Left());
    EXPECT_EQ(board.Board(), ". 1 . / # S .") << "the respawned boss holds the block";
}

}  // namespace
}  // namespace RulesTests
