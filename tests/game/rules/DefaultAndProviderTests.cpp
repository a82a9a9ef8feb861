// The default rule set and the rule-set provider through the real swipe engine.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/board/Block.h"
#include "game/core/rules/DefaultCallbacks.h"
#include "game/core/rules/MergeTargetCallbacks.h"
#include "game/core/rules/PaintCallbacks.h"
#include "game/core/rules/StickyCallbacks.h"

#include "RulesHarness.h"

namespace RulesTests {
namespace {

using CoreMechanic::EntitiesManager;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::LevelType;
using Engine::Vector2Int;

struct EndCase {
    const char* name;
    // Rows are separated by slashes, top row first: the merged block of "1 1 . / # . ." ends at
    // (2, 1), where y 1 is the upper of the two rows.
    const char* board;
    LevelType type;
    // Tells three outcomes apart: the description of a block, "none" for an end without a winner,
    // and an empty text while the stage goes on.
    const char* winner;
    bool swept;
};

// GoogleTest finds this through argument-dependent lookup, so a failure shows the case name
// instead of the raw bytes of the struct.
void PrintTo(const EndCase& test, std::ostream* out) {
    *out << test.name;
}

class DefaultRulesEnd : public testing::TestWithParam<EndCase> {};

TEST_P(DefaultRulesEnd, EndsWithTheLastBlockAndSweepsSpecialBoards) {
    const EndCase& test = GetParam();
    RulesHarness board;
    EntitiesManager::Callbacks& rules = board.Start(RulesHarness::Stage(test.board, test.type));
    ASSERT_NE(dynamic_cast<CoreMechanic::DefaultCallbacks*>(&rules), nullptr);

    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.Winner(), test.winner);
    ASSERT_EQ(board.sweep->Requests().size(), test.swept ? 1u : 0u);
    if (test.swept) {
        // Everything but the walls and the remaining blocks is swept.
        const auto& spared = board.sweep->Requests()[0].notAnimate;
        // Fatal, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(spared.size(), board.manager->Blocks().size());
        for (size_t i = 0; i < spared.size(); ++i)
            EXPECT_EQ(spared[i], board.manager->Blocks()[i]);
    }
    EXPECT_TRUE(board.manager->IsSwiping()) << "no swipe is taken after the end";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DefaultRulesEnd,
    testing::Values(EndCase{"OrdinaryBoard", "1 1 . / # . .", LevelType::Default, "Block 2 (2, 1)", false},
                    EndCase{"SpecialBoard", "1 1 . / # M .", LevelType::Magnet, "Block 2 (2, 1)", true},
                    EndCase{"GateBoard", "1 +1 . / # . .", LevelType::MathGate, "Block 2 (2, 1)", true},
                    // A stage authored without blocks ends without a winner instead of reading a block
                    // that is not there.
                    EndCase{"NoBlockOrdinary", "K . .", LevelType::Default, "none", false},
                    EndCase{"NoBlockSpecial", "K . . / L . .", LevelType::Lock, "none", true}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// 1 and 2 differ, so the 1 only moves up beside the 2. With two blocks left even a special level
// type gets no sweep, and the next swipe can be taken.
TEST(DefaultRules, TwoBlocksLeftKeepTheStageGoing) {
    RulesHarness board;
    board.Start(RulesHarness::Stage("1 . 2 #", LevelType::Lock));
    ASSERT_TRUE(board.SwipeTo(Vector2Int::Right()));
    EXPECT_EQ(board.Winner(), "");
    EXPECT_TRUE(board.sweep->Requests().empty());
    EXPECT_FALSE(board.manager->IsSwiping());
}

TEST(CallbacksProvider, PicksTheRuleSetByLevelType) {
    RulesHarness board;
    CoreMechanic::CallbacksProvider& provider = *board.provider;
    // Returns an address, so the checks below compare identity: the provider has to hand out the
    // very rule set it exposes, not an equal one. The stage is empty, so only the type set here
    // can decide.
    const auto ruleSetFor = [&](LevelType type) {
        CoreMechanic::Map::LevelGrid stage({2, 2}, {});
        stage.SetLevelType(type);
        return &provider[stage];
    };
    EXPECT_EQ(ruleSetFor(LevelType::BossSticky), &provider.Sticky());
    EXPECT_EQ(ruleSetFor(LevelType::BossSleepy), &provider.Sticky());
    EXPECT_EQ(ruleSetFor(LevelType::BossPaint), &provider.Paint());
    EXPECT_EQ(ruleSetFor(LevelType::BossMergeTarget), &provider.MergeTarget());
    // Types without boss rules of their own fall back to the default set, and so does 42, a plain
    // number cast to the enum.
    for (LevelType type : {LevelType::Default, LevelType::Magnet, LevelType::MovingWall, LevelType::Lock,
                           LevelType::MathGate, LevelType::Super, static_cast<LevelType>(42)})
        EXPECT_EQ(ruleSetFor(type), &provider.Default()) << static_cast<int>(type);
}

TEST(CallbacksProvider, SetsTheTargetOfTheFirstMergeTargetDescription) {
    RulesHarness board;
    CoreMechanic::CallbacksProvider& provider = *board.provider;
    CoreMechanic::Map::LevelGrid stage = RulesHarness::Stage("1 . / . 2", LevelType::BossMergeTarget);
    // Indexing is more than a lookup: it also hands the stage's target to the merge-target rules,
    // so the call matters although its result is dropped.
    provider[stage];
    EXPECT_EQ(provider.MergeTarget().Target(), 0) << "no target description";

    // The goal is a description placed off the board at (-1, -1), with the value to reach in its
    // last field. Of the 6 and the 9, the first in the list counts.
    stage.Entities().push_back({EntityTypes::BossMergeTarget, {-1, -1}, 6});
    stage.Entities().push_back({EntityTypes::BossMergeTarget, {-1, -1}, 9});
    provider[stage];
    EXPECT_EQ(provider.MergeTarget().Target(), 6);
}

TEST(CallbacksProvider, EveryRequestStartsTheMergeTargetSwipeCountAfresh) {
    RulesHarness board;
    CoreMechanic::Map::LevelGrid stage =
        RulesHarness::Stage("3 . . / . . . / . . 4", LevelType::BossMergeTarget);
    stage.Entities().push_back({EntityTypes::BossMergeTarget, {-1, -1}, 9});
    EntitiesManager::Callbacks& rules = board.Start(stage);
    rules.OnAfterSwipe().Result();  // the first unsuccessful swipe: nothing drops
    EXPECT_EQ(board.manager->Blocks().size(), 2u);

    // As the level manager does for a restart: ask again, and the count starts over.
    (*board.provider)[stage];
    // This is the second call since the start. Had the request above not reset the count, it would
    // be the second unsuccessful swipe and would already drop a block.
    rules.OnAfterSwipe().Result();
    EXPECT_EQ(board.manager->Blocks().size(), 2u) << "the first swipe after the request again";
    rules.OnAfterSwipe().Result();
    EXPECT_EQ(board.manager->Blocks().size(), 3u);
}

}  // namespace
}  // namespace RulesTests
