// The merge-target boss rules through the real swipe engine: reaching the target, and the blocks that
// drop while it is not reached.

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "game/core/board/Block.h"
#include "game/core/rules/MergeTargetCallbacks.h"

#include "RulesHarness.h"

namespace RulesTests {
namespace {

using CoreMechanic::EntitiesManager;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelType;
using Engine::Vector2Int;

LevelGrid TargetStage(const std::string& text, int32_t target) {
    LevelGrid stage = RulesHarness::Stage(text, LevelType::BossMergeTarget);
    stage.Entities().push_back({EntityTypes::BossMergeTarget, {-1, -1}, target});
    return stage;
}

std::vector<std::pair<Vector2Int, int32_t>> BlockCells(const RulesHarness& board) {
    std::vector<std::pair<Vector2Int, int32_t>> cells;
    for (const auto& block : board.manager->Blocks())
        cells.emplace_back(block->PositionInGrid, block->Value());
    return cells;
}

TEST(MergeTargetRules, ReachingTheTargetBlocksSwipesSweepsAndEndsAfterAPause) {
    RulesHarness board;
    board.Start(TargetStage("5 5 . / # K . / 1 . 3", 6));

    Engine::Task<> swipe = board.manager->OnSwipe(Vector2Int::Right());
    ASSERT_TRUE(board.platform->RunUntil([&] { return !board.sweep->Requests().empty(); }, 600));
    const double sweptAt = board.platform->Loop().Time().time;
    EXPECT_EQ(board.bossFeedback.Values(), std::vector<int>{6});
    EXPECT_TRUE(board.manager->IsSwiping()) << "no swipe while the board is swept";
    ASSERT_EQ(board.sweep->Requests().size(), 1u);
    const auto& request = board.sweep->Requests()[0];
    ASSERT_EQ(request.notAnimate.size(), 1u);
    EXPECT_EQ(BoardTests::Describe(*request.notAnimate[0]), "Block 6 (2, 2)");
    EXPECT_EQ(request.swept, 4) << "the key, the other blocks and the boss figure, not the wall";
    EXPECT_EQ(board.Winner(), "");

    ASSERT_TRUE(board.platform->RunUntil([&] { return swipe.IsCompleted(); }, 600));
    swipe.Result();
    const double endedAt = board.platform->Loop().Time().time;
    EXPECT_EQ(board.Winner(), "Block 6 (2, 2)");
    EXPECT_NEAR(endedAt - sweptAt, CoreMechanic::MergeTargetCallbacks::kEndDelaySeconds,
                board.platform->FixedStep() * 1.5);
    EXPECT_TRUE(board.manager->IsSwiping());
    // The stage was won before the swipe was reported finished.
    const std::vector<std::string> events =
        BoardTests::Filter(board.log, {"LevelCompleted", "MovementCompleted"});
    EXPECT_EQ(events, (std::vector<std::string>{"LevelCompleted Block 6 (2, 2)", "MovementCompleted"}));
}

TEST(MergeTargetRules, TheLaterOfTwoTargetBlocksWins) {
    RulesHarness board;
    board.Start(TargetStage("3 . / . 3", 3));
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.Winner(), "Block 3 (1, 0)");
}

TEST(MergeTargetRules, PassingTheTargetDoesNotWin) {
    RulesHarness board;
    board.Start(TargetStage("4 +3 . . / . . . .", 6));
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.Winner(), "");
    EXPECT_EQ(board.bossFeedback.Values(), std::vector<int>{7}) << "the highest value so far";
    EXPECT_FALSE(board.manager->IsSwiping());
}

TEST(MergeTargetRules, OnlyAHigherValueIsReported) {
    RulesHarness board;
    board.Start(TargetStage("2 2 . 4 / . . . .", 9));
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));  // 2 + 2 = 3, below the 4 on the board
    EXPECT_TRUE(board.bossFeedback.Values().empty());
}

struct SpawnCase {
    const char* name;
    const char* board;
    int afterSwipes;             // unsuccessful swipes (the rule set's after-swipe hook)
    std::vector<size_t> blocks;  // block count after each of them
};

void PrintTo(const SpawnCase& test, std::ostream* out) {
    *out << test.name;
}

class MergeTargetSpawns : public testing::TestWithParam<SpawnCase> {};

TEST_P(MergeTargetSpawns, DropOnFreeCells) {
    const SpawnCase& test = GetParam();
    // A few generator states: where the blocks land is random, the rules are not.
    for (int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RulesHarness board;
        EntitiesManager::Callbacks& rules = board.Start(TargetStage(test.board, 9));
        Engine::Random::Global().InitState(seed);
        const auto before = BlockCells(board);
        std::vector<size_t> counts;
        for (int i = 0; i < test.afterSwipes; ++i) {
            rules.OnAfterSwipe().Result();
            counts.push_back(board.manager->Blocks().size());
        }
        EXPECT_EQ(counts, test.blocks);

        // Every block has a cell of its own, never a wall's, and the new ones hold 1 or 2.
        std::set<std::pair<int, int>> taken;
        for (const auto& entity : board.manager->Entities())
            EXPECT_TRUE(taken.emplace(entity->PositionInGrid.x, entity->PositionInGrid.y).second)
                << "two entities on " << entity->PositionInGrid.ToString();
        const auto after = BlockCells(board);
        for (size_t i = before.size(); i < after.size(); ++i)
            EXPECT_TRUE(after[i].second == 1 || after[i].second == 2) << after[i].second;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, MergeTargetSpawns,
                         testing::Values(
                             // Every second unsuccessful swipe drops one block.
                             SpawnCase{"SecondAndFourthSwipe", "3 . . / . # . / . . 4", 4, {2, 3, 3, 4}},
                             // A single block left: two drop, and the counting goes on.
                             SpawnCase{"OneBlockLeft", "3 . . / . # . / . . .", 2, {3, 4}},
                             // No free cell: nothing drops (and nothing fails).
                             SpawnCase{"FullBoard", "3 # / # 4", 4, {2, 2, 2, 2}},
                             // One free cell, one block: the 1 takes the cell, the random one finds none.
                             SpawnCase{"OneFreeCell", "3 # / # .", 1, {2}}),
                         [](const testing::TestParamInfo<SpawnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MergeTargetRules, ALoneBlockGetsAOneFirstAndTheOnlyFreeCellIsUsed) {
    RulesHarness board;
    EntitiesManager::Callbacks& rules = board.Start(TargetStage("3 # / # .", 9));
    rules.OnAfterSwipe().Result();
    const auto cells = BlockCells(board);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], std::make_pair(Vector2Int(1, 0), 1));
}

TEST(MergeTargetRules, DropsFollowRealSwipesAndSkipSwipesThatMoveNothing) {
    RulesHarness board;
    board.Start(TargetStage("3 . . . / . . . . / . . . 4", 9));
    Engine::Random::Global().InitState(11);
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.manager->Blocks().size(), 2u);
    // Both blocks stand at the right edge: nothing moves, nothing is counted.
    ASSERT_FALSE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.manager->Blocks().size(), 2u);
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Left()));
    EXPECT_EQ(board.manager->Blocks().size(), 3u) << "the second swipe that moved something";
}

}  // namespace
}  // namespace RulesTests
