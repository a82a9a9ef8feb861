// The level manager on a real board: the order of its events and UI calls, the stored stage, restarts,
// the skip offer and cancellation.

#include <gtest/gtest.h>

#include "engine/scene/Transform.h"

#include "game/flow/FlowHarness.h"

namespace FlowTests {
namespace {

using BoardTests::Filter;

// In the board texts the first row is the upper one: a swipe along kDown turns "1 . 1 / . . ."
// into ". . . / 1 . 1".
constexpr Engine::Vector2Int kRight{1, 0};
constexpr Engine::Vector2Int kUp{0, 1};
constexpr Engine::Vector2Int kDown{0, -1};
// Won by one swipe to the right.
const std::string kOneMerge = "1 1 .";

// Holds one harness, one cancellation source and the record of the level-end callback. Tests that
// need a second run with a clean store build their own harness instead of reusing this one.
class LevelManagerTest : public ::testing::Test {
protected:
    // Starts the level and plays every stage it reaches with one swipe right.
    Engine::Task<> Start(std::shared_ptr<CoreMechanic::Map::Level> level, bool isPremium = false) {
        return h.levelManager->PlayLevel(std::move(level), isPremium, levelCts.Token(), [this] {
            // Notes which stage is stored at the moment the callback runs. The default of -1 keeps
            // a missing key apart from a stored 0, and the length of the list shows how often the
            // callback ran.
            levelEndWrites.push_back(h.store.GetInt("CurrentStage", -1));
        });
    }
    // Every stage it meets must be winnable by one swipe to the right. It also waits for the
    // level's end, so the count has to cover all the stages left. A failed ASSERT leaves only this
    // helper; the calling test goes on to its next line.
    void WinStages(Engine::Task<>& play, int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(h.WaitForPlay()) << "stage " << i << " never became playable";
            h.PlayerSwipe(kRight);
        }
        ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
        play.Result();
    }

    FlowHarness h;
    Engine::CancellationSource levelCts;
    std::vector<int64_t> levelEndWrites;
};

TEST_F(LevelManagerTest, StagedLevelRaisesItsEventsInOrderAndKeepsTheStage) {
    Engine::Task<> play = Start(FlowHarness::MakeLevel({kOneMerge, kOneMerge}, "Level_S"));
    ASSERT_TRUE(h.WaitForPlay());
    // The stored number is the index of the stage to play. It reads 0 during the first stage, 1
    // once that is won, and 0 again after the level's end.
    EXPECT_EQ(h.store.GetInt("CurrentStage"), 0);
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.WaitForPlay());
    EXPECT_EQ(h.store.GetInt("CurrentStage"), 1) << "a won stage but the last is stored at once";
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
    play.Result();

    // The whole log is compared, so an additional call or a swapped pair fails the test. The first
    // stage is announced through OnBeforeNewLevel and the second through OnBeforeNewStage. The
    // restart button goes off and on around the swipe, then off again once the stage is completed.
    const std::vector<std::string> expected = {
        "LevelStarted", "StageStarted 0", "ui.Restart off", "AdPlaceReached", "LevelHidden",
        "ui.OnBeforeNewLevel Level_S 0 animate", "theme.OnLevelStarted", "ui.OnStageStarted", "ui.Restart on",
        // the swipe
        "ui.Restart off", "ui.Restart on", "StageCompleted 0", "ui.OnStageCompleted", "ui.Restart off",
        "theme.AnimateWin block", "theme.OnLevelEnded", "StageStarted 1", "ui.Restart off", "AdPlaceReached",
        "LevelHidden", "ui.OnBeforeNewStage", "theme.OnLevelStarted", "ui.OnStageStarted", "ui.Restart on",
        "ui.Restart off", "ui.Restart on", "StageCompleted 1", "ui.OnStageCompleted", "ui.Restart off",
        "theme.AnimateWin block", "theme.OnLevelEnded", "LevelCompleted"};
    EXPECT_EQ(h.flow, expected);
    EXPECT_EQ(h.store.GetInt("CurrentStage", -1), 0);
    // One entry means that the callback ran once, and its value of 0 means that the stage had
    // already been reset by then.
    EXPECT_EQ(levelEndWrites, std::vector<int64_t>{0}) << "the caller's writes share the stage's reset";
}

// A game stopped at the moment the level's end is raised (a kill right after the last stage is won,
// before the level's completion is recorded) finds the last stage stored: the level resumes there, not
// at its first stage.
TEST_F(LevelManagerTest, AtTheLevelsEndTheLastStageIsStillStored) {
    std::vector<int64_t> storedAtEnd;
    // The handler writes to a local of this test while the manager belongs to the fixture and
    // lives longer, which is why it is unsubscribed below.
    const Engine::SubscriptionHandle atEnd = h.levelManager->LevelCompleted.Subscribe(
        [this, &storedAtEnd] { storedAtEnd.push_back(h.store.GetInt("CurrentStage", -1)); });
    Engine::Task<> play = Start(FlowHarness::MakeLevel({kOneMerge, kOneMerge, kOneMerge}, "Level_S"));
    WinStages(play, 3);
    h.levelManager->LevelCompleted.Unsubscribe(atEnd);
    // With stages 0, 1 and 2, winning stage 1 stores 2. Winning stage 2 stores nothing new before
    // LevelCompleted is raised, so the handler sees 2; the reset to 0 comes after it.
    EXPECT_EQ(storedAtEnd, std::vector<int64_t>{2});
    EXPECT_EQ(h.store.GetInt("CurrentStage", -1), 0) << "reset with the level's completion";

    // Plays the part of the next launch: a new harness with a store of its own, which gets only
    // the stage number that the stopped game left behind. One swipe is enough to finish, because
    // only stage 2 remains.
    FlowHarness restarted;
    restarted.store.SetInt("CurrentStage", storedAtEnd.front());
    Engine::CancellationSource cts;
    Engine::Task<> resumed = restarted.levelManager->PlayLevel(
        FlowHarness::MakeLevel({kOneMerge, kOneMerge, kOneMerge}, "Level_S"), false, cts.Token());
    ASSERT_TRUE(restarted.WaitForPlay());
    restarted.PlayerSwipe(kRight);
    ASSERT_TRUE(restarted.RunUntil([&] { return resumed.IsCompleted(); }));
    resumed.Result();
    EXPECT_EQ(Filter(restarted.flow, {"StageStarted"}), std::vector<std::string>{"StageStarted 2"});
}

TEST_F(LevelManagerTest, OneStageLevelRaisesNoStageEvents) {
    Engine::Task<> play = Start(FlowHarness::MakeLevel({kOneMerge}));
    WinStages(play, 1);
    // Filter goes by how an entry begins. "Stage" therefore matches the manager's own stage events
    // but not ui.OnStageStarted, and "Level" does not match ui.OnBeforeNewLevel.
    EXPECT_TRUE(Filter(h.flow, {"Stage"}).empty());
    EXPECT_EQ(Filter(h.flow, {"Level"}),
              (std::vector<std::string>{"LevelStarted", "LevelHidden", "LevelCompleted"}));
}

TEST_F(LevelManagerTest, StoredStageDecidesWhereTheLevelResumes) {
    struct Case {
        int64_t stored;
        std::vector<std::string> started;
        std::string firstUI;
    };
    // Three stages make 0 to 2 the valid range. The values 3, just past the end, 9 and -4 all fall
    // back to stage 0 and are not clamped to the nearest stage. The number in the UI call is the
    // stage the level resumes at.
    const std::vector<Case> cases = {
        {2, {"StageStarted 2"}, "ui.OnBeforeNewLevel Level_T 2 animate"},
        {3, {"StageStarted 0", "StageStarted 1", "StageStarted 2"}, "ui.OnBeforeNewLevel Level_T 0 animate"},
        {9, {"StageStarted 0", "StageStarted 1", "StageStarted 2"}, "ui.OnBeforeNewLevel Level_T 0 animate"},
        {-4, {"StageStarted 0", "StageStarted 1", "StageStarted 2"}, "ui.OnBeforeNewLevel Level_T 0 animate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // A new harness for each case keeps the store and the log of one case out of the next.
        FlowHarness fresh;
        fresh.store.SetInt("CurrentStage", c.stored);
        Engine::CancellationSource cts;
        Engine::Task<> play = fresh.levelManager->PlayLevel(
            FlowHarness::MakeLevel({kOneMerge, kOneMerge, kOneMerge}), false, cts.Token());
        // One swipe for each stage expected to start: one when resuming at 2, three when starting
        // over.
        for (size_t i = 0; i < c.started.size(); ++i) {
            ASSERT_TRUE(fresh.WaitForPlay());
            fresh.PlayerSwipe(kRight);
        }
        ASSERT_TRUE(fresh.RunUntil([&] { return play.IsCompleted(); }));
        play.Result();
        EXPECT_EQ(Filter(fresh.flow, {"StageStarted"}), c.started);
        EXPECT_EQ(Filter(fresh.flow, {"ui.OnBeforeNewLevel"}), std::vector<std::string>{c.firstUI});
        EXPECT_EQ(fresh.store.GetInt("CurrentStage", -1), 0);
    }
}

TEST_F(LevelManagerTest, BoardSlidesOnlyAfterAWin) {
    Engine::Task<> play = Start(FlowHarness::MakeLevel({"1 . 1 / . . .", kOneMerge}));
    ASSERT_TRUE(h.WaitForPlay());
    // The two blocks stay in separate columns, so they move down without merging. This gives the
    // restart a changed board to put back.
    h.PlayerSwipe(kDown);  // moves without a win
    ASSERT_TRUE(h.WaitForPlay());
    h.ui.RestartClicked().Raise();
    ASSERT_TRUE(h.WaitForPlay());
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.WaitForPlay());
    // First stage: built in place. Restart: no new build position. Second stage: built off screen.
    ASSERT_EQ(h.boardXAtBuild.size(), 3u);
    EXPECT_FLOAT_EQ(h.boardXAtBuild[0], 0);
    EXPECT_FLOAT_EQ(h.boardXAtBuild[1], 0) << "a restart does not slide the board";
    // The root's x is noted when the next stage's rules are asked for. A clearly negative value
    // shows that the old board had already left to the left and that the new one was built out
    // there.
    EXPECT_LT(h.boardXAtBuild[2], -5) << "after a win the old board slides out before the next is built";
    EXPECT_NEAR(h.levelObject->Transform().Position().x, 0, 1e-4) << "and the new one slides in";
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
}

TEST_F(LevelManagerTest, RestartRespawnsTheStageBehindAnInputLock) {
    Engine::Task<> play = Start(FlowHarness::MakeLevel({"1 . 1 / . . .", kOneMerge}));
    ASSERT_TRUE(h.WaitForPlay());
    h.PlayerSwipe(kDown);
    ASSERT_TRUE(h.WaitForPlay());
    const std::string moved = h.Board();
    ASSERT_EQ(moved, ". . . / 1 . 1");
    // Everything up to the first swipe is dropped, so the list below holds the restart alone.
    h.flow.clear();

    // Raise runs the restart up to its first wait before it returns. The next three checks run
    // without a frame in between, so they prove that the button and the input are blocked before
    // another swipe or click could arrive.
    h.ui.RestartClicked().Raise();
    EXPECT_FALSE(h.ui.restartInteractable) << "disabled before the restart's first wait";
    EXPECT_EQ(h.input.Restrictions().size(), 1u);
    EXPECT_FALSE(h.input.Restrictions().front()->Validate(kRight));
    ASSERT_TRUE(h.WaitForPlay());
    EXPECT_EQ(h.Board(), "1 . 1 / . . .");
    // A restart raises no StageStarted and asks for no new level or stage introduction.
    // LevelHidden comes before AdPlaceReached here, while at the start of a stage the two come in
    // the opposite order.
    EXPECT_EQ(h.flow,
              (std::vector<std::string>{"Restarted", "ui.Restart off", "ui.HideTutorial", "LevelHidden",
                                        "AdPlaceReached", "ui.OnStageStarted", "ui.Restart on"}));
    EXPECT_EQ(h.store.GetInt("CurrentStage"), 0);

    // The level's wait goes on and takes the restarted stage's win.
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.WaitForPlay());
    EXPECT_EQ(h.store.GetInt("CurrentStage"), 1);
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
    play.Result();
}

TEST_F(LevelManagerTest, SkipOfferAfterTheSwipeAllowance) {
    // The blocks 1 and 2 differ and never share a line of movement, so the swipes down and up
    // count towards the offer without any chance of winning the stage.
    h.settings.allowSkip = true;
    // Easy stages allow two swipes before the offer.
    Engine::Task<> play = Start(FlowHarness::MakeLevel({"1 . 2 / . . .", kOneMerge}));
    ASSERT_TRUE(h.WaitForPlay());
    h.PlayerSwipe(kDown);
    // The frames give the swipe counter time to react. After one swipe there must be no prompt
    // yet; the second one brings it.
    h.RunFrames(3);
    EXPECT_EQ(h.ui.skipPrompts, 0);
    h.PlayerSwipe(kUp);
    h.RunFrames(3);
    EXPECT_EQ(h.ui.skipPrompts, 1);

    // The prompt is already open and waiting, so setting the answer now is what completes it. The
    // skip then needs frames to play out, hence the wait for stage 1.
    h.ui.skipAnswer = true;
    ASSERT_TRUE(h.RunUntil([&] { return !Filter(h.flow, {"StageStarted 1"}).empty(); }));
    ASSERT_TRUE(h.WaitForPlay());
    // A skipped stage counts as completed and moves the stored stage on to 1, but it has no
    // winning block to animate, which the log shows as "none".
    EXPECT_EQ(Filter(h.flow, {"StageCompleted", "theme.AnimateWin"}),
              (std::vector<std::string>{"StageCompleted 0", "theme.AnimateWin none"}));
    EXPECT_EQ(h.store.GetInt("CurrentStage"), 1);
    // Without this, an offer in the second stage would be answered by the old value at once.
    h.ui.skipAnswer.reset();
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
    EXPECT_EQ(h.ui.skipPrompts, 1) << "a won stage cancels its counter";
}

TEST_F(LevelManagerTest, NoSkipOfferWhenSkippingIsOff) {
    h.settings.allowSkip = false;
    Engine::Task<> play = Start(FlowHarness::MakeLevel({"1 . 2 / . . ."}));
    // Four swipes go past the allowance of two. The blocks start in the upper row, so the first
    // swipe up moves nothing, but the three after it do, which is still more than two.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(h.WaitForPlay());
        h.PlayerSwipe(i % 2 == 0 ? kUp : kDown);
    }
    h.RunFrames(10);
    EXPECT_EQ(h.ui.skipPrompts, 0);
    // This stage is never won, so cancelling is the way to end the level. The task is already
    // cancelled when Cancel returns, with no frame run in between.
    levelCts.Cancel();
    EXPECT_TRUE(play.IsCanceled());
}

TEST_F(LevelManagerTest, PremiumLevelsReachNoAdvertisingPlace) {
    Engine::Task<> play = Start(FlowHarness::MakeLevel({"1 . 1 / . . .", kOneMerge}), true);
    ASSERT_TRUE(h.WaitForPlay());
    h.ui.RestartClicked().Raise();
    ASSERT_TRUE(h.WaitForPlay());
    WinStages(play, 2);
    EXPECT_TRUE(Filter(h.flow, {"AdPlaceReached"}).empty());
    // The board is hidden once for the first stage, once for the restart and once for the second
    // stage. Premium play takes away only the advertising places, not these events.
    EXPECT_EQ(Filter(h.flow, {"LevelHidden"}).size(), 3u);
}

TEST_F(LevelManagerTest, CancelledWaitKeepsTheStoredStage) {
    Engine::Task<> play = Start(FlowHarness::MakeLevel({kOneMerge, kOneMerge, kOneMerge}));
    ASSERT_TRUE(h.WaitForPlay());
    h.PlayerSwipe(kRight);
    ASSERT_TRUE(h.WaitForPlay());
    levelCts.Cancel();
    ASSERT_TRUE(play.IsCanceled());
    // Winning stage 0 stored 1, and the cancellation leaves it there, so a later start resumes at
    // stage 1. The level-end callback does not run either, since it belongs to completion only.
    EXPECT_EQ(h.store.GetInt("CurrentStage"), 1);
    EXPECT_TRUE(Filter(h.flow, {"LevelCompleted", "StageCompleted 1"}).empty());
    EXPECT_TRUE(levelEndWrites.empty());
}

}  // namespace
}  // namespace FlowTests
