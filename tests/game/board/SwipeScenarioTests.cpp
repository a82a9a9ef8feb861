// Swipes through the real engine on the headless platform: board in, swipes in, board and what the
// engine reported out.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using Engine::Vector2Int;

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

struct Scenario {
    const char* name;
    const char* board;
    const char* swipes;    // one letter per swipe: U, R, D, L
    const char* expected;  // the board afterwards
    const char* steps;     // cells moved per swipe
    int merges;            // in all swipes
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.board << " " << scenario.swipes;
}

class SwipeScenarios : public testing::TestWithParam<Scenario> {};

TEST_P(SwipeScenarios, EndsAsExpected) {
    const Scenario& scenario = GetParam();
    BoardHarness board;
    board.Play(scenario.board);
    std::string steps;
    int merges = 0;
    for (const char* letter = scenario.swipes; *letter; ++letter) {
        const SwipeOutcome outcome = board.Swipe(Direction(*letter));
        if (!steps.empty())
            steps += ',';
        steps += std::to_string(outcome.steps);
        merges += outcome.merges;
    }
    EXPECT_EQ(board.Board(), scenario.expected);
    EXPECT_EQ(steps, scenario.steps);
    EXPECT_EQ(merges, scenario.merges);
}

INSTANTIATE_TEST_SUITE_P(
    Board, SwipeScenarios,
    testing::Values(
        // Merging: the rear block survives and keeps sliding, merging again with the next equal value.
        Scenario{"MergedBlockMergesAgain", "1 1 2", "R", ". . 3", "2", 2},
        Scenario{"TwoEqualBlocksMerge", "2 2 .", "R", ". . 3", "2", 1},
        Scenario{"DifferentValueStopsBehind", "2 . 3", "R", ". 2 3", "1", 0},
        Scenario{"FourOnesInOneSwipe", "1 1 1 1", "R", ". . . 3", "3", 3},
        Scenario{"VerticalMerge", "2 / . / 2", "U", "3 / . / .", "2", 1},
        Scenario{"TwoSwipes", "1 . / . 1", "RD", ". . / . 2", "1,1", 1},
        Scenario{"QueueBeforeWallStaysPut", "1 2 3 #", "R", "1 2 3 #", "0", 0},
        // Gates add their number to a block that passes and disappear; other movers ignore them.
        Scenario{"GateAddsAndVanishes", "4 +3 .", "R", ". . 7", "2", 0},
        Scenario{"KeyPassesGateUntouched", "K +3 .", "R", ". +3 K", "2", 0},
        // A key opens a lock: both leave the board. A lock stops everything else.
        Scenario{"KeyOpensLock", "K L .", "R", ". . .", "1", 0},
        Scenario{"LockStopsBlock", "1 L .", "R", "1 L .", "0", 0},
        Scenario{"LockStopsMovingWall", "W L .", "R", "W L .", "0", 0},
        // Any mover uses a magnet up and keeps moving.
        Scenario{"BlockUsesMagnet", "1 M .", "R", ". . 1", "2", 0},
        Scenario{"KeyUsesMagnet", "K M .", "R", ". . K", "2", 0},
        Scenario{"MovingWallUsesMagnet", "W M .", "R", ". . W", "2", 0},
        // Moving walls, keys and the sticky boss stop every mover, blocks of equal value included.
        Scenario{"MovingWallKeepsEqualBlocksApart", "2 W 2 #", "R", "2 W 2 #", "0", 0},
        Scenario{"KeyKeepsEqualBlocksApart", "2 K 2 #", "R", "2 K 2 #", "0", 0},
        Scenario{"StickyBossKeepsEqualBlocksApart", "2 S 2 #", "R", "2 S 2 #", "0", 0},
        Scenario{"BlockStopsKey", "K 1 #", "R", "K 1 #", "0", 0},
        Scenario{"MoversSlideTogether", "W 1 .", "R", ". W 1", "1", 0},
        // A placeholder boss lets everything through.
        Scenario{"SleepyBossLetsBlockThrough", "1 Z .", "R", ". Z 1", "2", 0},
        // Walls stop; the board's edge stops.
        Scenario{"EdgeStops", "1 . . .", "L", "1 . . .", "0", 0},
        // Entities that share a cell at the start meet before the first step, even when nothing moves.
        Scenario{"BlockOnAGateAtTheStartTakesIt", "4&+3 . .", "R", ". . 7", "2", 0},
        Scenario{"EqualBlocksInOneCellMergeWithoutMoving", "2&2 #", "R", "3 #", "0", 1},
        Scenario{"WallStops", ". 1 . #", "R", ". . 1 #", "1", 0}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// Haptics and sounds of a swipe to the right: one feedback per step, its power the merges of that step.
struct FeedbackCase {
    const char* name;
    const char* board;
    const char* expected;  // the board afterwards
    std::vector<Services::QuietVibrate::Vibration> vibrations;
    std::vector<Sounds::QuietSoundPlayer::SoundRequest> sounds;
};

void PrintTo(const FeedbackCase& c, std::ostream* out) {
    *out << c.board;
}

class SwipeFeedback : public testing::TestWithParam<FeedbackCase> {};

TEST_P(SwipeFeedback, GivesHapticsAndSoundPerStep) {
    const FeedbackCase& c = GetParam();
    BoardHarness board;
    board.Play(c.board);
    board.Swipe(Vector2Int::Right());
    EXPECT_EQ(board.Board(), c.expected);
    EXPECT_EQ(board.vibrator.Vibrations(), c.vibrations);
    EXPECT_EQ(board.sounds.SoundRequests(), c.sounds);
}

using Kind = Services::QuietVibrate::Kind;
INSTANTIATE_TEST_SUITE_P(
    Board, SwipeFeedback,
    testing::Values(FeedbackCase{"MergesInTwoStepsGiveOneFeedbackEach",
                                 "1 1 2",
                                 ". . 3",
                                 {{Kind::Feedback, 1}, {Kind::Feedback, 1}},
                                 {{"move", 1.0f, true}, {"merge", 1.0f, true}, {"merge", 1.0f, true}}},
                    FeedbackCase{"TwoMergesInOneStepGiveOneFeedbackOfPowerTwo",
                                 "2 2 / 2 2",
                                 ". 3 / . 3",
                                 {{Kind::Feedback, 2}},
                                 {{"move", 1.0f, true}, {"merge", 1.0f, true}}},
                    // Row 1: a block passes a gate; row 0: a key opens a lock, in the same step.
                    FeedbackCase{"GateAndLockInOneStepGiveTheirOwnFeedback",
                                 "4 +3 / K L",
                                 ". 7 / . .",
                                 {{Kind::Medium, 0}, {Kind::Light, 0}},
                                 {{"move", 1.0f, true}, {"gate", 1.0f, true}, {"lock", 1.0f, true}}}),
    [](const testing::TestParamInfo<FeedbackCase>& info) { return std::string(info.param.name); });

TEST(SwipeMerges, EachMergeHasItsOwnStepAndPlaysTheEffectOnTheSurvivor) {
    BoardHarness board;
    board.Play("1 1 2");
    board.Swipe(Vector2Int::Right());

    EXPECT_EQ(Filter(board.log, {"Merge", "Stepped"}),
              (std::vector<std::string>{"Stepped 0", "Merge Block 1 (1, 0)", "Stepped 1",
                                        "Merge Block 2 (2, 0)", "Stepped 2"}));
    ASSERT_EQ(board.effects.PlayedEffects().size(), 2u);
    EXPECT_EQ(board.effects.PlayedEffects()[0].name, "Merge");
    EXPECT_EQ(board.effects.PlayedEffects()[0].parent, &board.manager->Blocks().at(0)->Transform());
}

TEST(SwipeEvents, WinningSwipeCompletesLevelBeforeMovementCompleted) {
    BoardHarness board;
    board.Play("1 1 2");
    board.Swipe(Vector2Int::Right());
    EXPECT_EQ(
        Filter(board.log, {"Movement", "ReadyToMove", "BeforeSwipe", "AfterSwipe", "LevelCompleted"}),
        (std::vector<std::string>{"MovementStarted", "BeforeSwipe", "AfterSwipe",
                                  "LevelCompleted Block 3 (2, 0)", "ReadyToMove", "MovementCompleted"}));
    EXPECT_TRUE(board.manager->IsSwiping()) << "no swipe is accepted after the stage ended";
}

TEST(SwipeEvents, BlockedSwipeReportsFrontFirstAndOnlyReadyToMove) {
    BoardHarness board;
    board.Play("1 2 3 #");
    bool swipingSeenByReadyToMove = false;
    board.manager->ReadyToMove.Subscribe([&] { swipingSeenByReadyToMove = board.manager->IsSwiping(); });

    const SwipeOutcome outcome = board.Swipe(Vector2Int::Right());

    EXPECT_FALSE(outcome.moved);
    EXPECT_EQ(Filter(board.log, {"Movement", "ReadyToMove", "BeforeSwipe", "AfterSwipe", "Stopped"}),
              (std::vector<std::string>{"MovementStarted", "BeforeSwipe", "Stopped Block 3 (2, 0)",
                                        "Stopped Block 2 (1, 0)", "Stopped Block 1 (0, 0)", "ReadyToMove"}));
    EXPECT_TRUE(swipingSeenByReadyToMove);
    EXPECT_FALSE(board.manager->IsSwiping());
    EXPECT_TRUE(board.sounds.SoundRequests().empty()) << "no movement sound without a step";
    for (const auto& block : board.manager->Blocks())
        EXPECT_FALSE(block->MoveTween().IsActive()) << Describe(*block);
}

TEST(SwipeEvents, LoneBlockSlidesThreeCellsInFourIterations) {
    BoardHarness board;
    board.Play("1 . . .");
    const SwipeOutcome outcome = board.Swipe(Vector2Int::Right());

    EXPECT_EQ(outcome.steps, 3);
    EXPECT_EQ(Filter(board.log, {"Stepped"}),
              (std::vector<std::string>{"Stepped 0", "Stepped 1", "Stepped 2", "Stepped 3"}));
    EXPECT_EQ(board.sounds.SoundRequests(),
              (std::vector<Sounds::QuietSoundPlayer::SoundRequest>{{"move", 1.0f, true}}));
    // The visible slide ends on the last cell's world position.
    const auto& block = board.manager->Blocks().at(0);
    board.RunSeconds(0.5f);
    const Engine::Vector3 end = board.manager->Grid().At(3, 0).Position;
    EXPECT_NEAR(block->Transform().Position().x, end.x, 1e-4f);
    EXPECT_NEAR(block->Transform().Position().z, end.z, 1e-4f);
}

}  // namespace
}  // namespace BoardTests
