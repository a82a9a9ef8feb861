// The UI manager's panel calls per level kind, the skip and bonus offers, and the bonus-series bars,
// against a UI factory of recording panels.

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

#include "game/core/UIManager.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/flow/FlowHarness.h"
#include "game/flow/RecordingPanels.h"

namespace FlowTests {
namespace {

using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelGrid;

// Builds a 3 by 3 stage with one block in the corner and the boss as an entity at (-1, -1),
// outside the cells. `target` is the boss entity's value and returns in the log as the number
// after "boss.Show".
LevelGrid BossStage(CoreMechanic::Map::LevelType type, int target) {
    LevelGrid stage({3, 3}, {{CoreMechanic::Entities::EntityTypes::Block, {0, 0}, 1},
                             {type == CoreMechanic::Map::LevelType::BossPaint
                                  ? CoreMechanic::Entities::EntityTypes::BossPaint
                                  : CoreMechanic::Entities::EntityTypes::BossMergeTarget,
                              {-1, -1},
                              target}});
    stage.Validate();
    return stage;
}

// Takes finished grids and a level type, which the boss tests need; the harness's own MakeLevel
// builds plain levels from rows of text.
std::shared_ptr<Level> MakeLevel(std::vector<LevelGrid> grids, CoreMechanic::Map::LevelType type,
                                 std::string name) {
    auto level = std::make_shared<Level>(std::move(grids), CoreMechanic::Map::Difficulty::Easy, 9, type);
    level->SetName(std::move(name));
    return level;
}

// Runs one UI manager over recording panels. The members are declared so that the manager is
// destroyed first and the log outlives the factory and its panels.
class UIManagerTest : public ::testing::Test {
protected:
    UIManagerTest() {
        h.settings.SetTheme(h.theme);
        ui.Init();
        // Initialising already calls panels; clearing lets a test compare the whole log with its
        // own calls.
        log.clear();
    }

    // Runs the task to its end on the harness's frames.
    template <typename T>
    void Finish(Engine::Task<T>& task) {
        // Bounded, so a task that hangs fails the test. An ASSERT leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, 10));
        // Reading the result raises an exception the task ended with, so a failed task cannot pass
        // unnoticed.
        task.Result();
    }

    FlowHarness h;
    Engine::MemoryStore store;
    // Binds the statistics to a store of this test; declared after that store so the binding is
    // released first.
    CoreMechanic::Stats::ScopedStore scopedStore{store};
    std::vector<std::string> log;
    RecordingFactory factory{log};
    CoreMechanic::LevelProvider provider{h.levelsConfig, h.settings};
    CoreMechanic::UIManager ui{h.settings, factory, provider, h.input, h.sounds, *h.manager};
};

TEST_F(UIManagerTest, PanelsOfALevelFollowItsKind) {
    const auto single = FlowHarness::MakeLevel({"1 1"}, "Single");
    const auto staged = FlowHarness::MakeLevel({"1 1", "1 1", "1 1"}, "Staged");
    const auto boss = MakeLevel({BossStage(CoreMechanic::Map::LevelType::BossMergeTarget, 6)},
                                CoreMechanic::Map::LevelType::BossMergeTarget, "Boss");
    struct Case {
        std::shared_ptr<Level> level;
        int completed;
        std::vector<std::string> calls;
    };
    // The cases run in order on one UI manager and build on each other: the second opens
    // stageBar1, the third hides it and opens stageBar2, and the boss level hides that one.
    // Reordering them changes the expected calls.
    const std::vector<Case> cases = {
        {single, 0, {"level.UpdateText", "bar.Active"}},
        {staged, 1, {"level.UpdateText", "bar.Inactive", "stageBar1.SetTarget 3 1"}},
        // A staged level after a staged level: the old bar goes, a new one comes.
        {staged, 0, {"level.UpdateText", "bar.Inactive", "stageBar1.Hide", "stageBar2.SetTarget 3 0"}},
        {boss,
         0,
         {"bar.Inactive", "factory.GetBossUI", "boss.Show 6 animate", "level.HideText", "level.HideText",
          "bar.Inactive", "stageBar2.Hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level->Name());
        log.clear();
        Engine::Task<> before = ui.OnBeforeNewLevel(c.level, c.completed, true);
        Finish(before);
        EXPECT_EQ(log, c.calls);
    }
    EXPECT_EQ(ui.StageBar(), nullptr) << "the closed stage bar is dropped";
}

TEST_F(UIManagerTest, BossIntroductionLocksInputUntilShown) {
    const auto boss = MakeLevel({BossStage(CoreMechanic::Map::LevelType::BossPaint, 0),
                                 BossStage(CoreMechanic::Map::LevelType::BossPaint, 0)},
                                CoreMechanic::Map::LevelType::BossPaint, "Paint");
    // Set before the call, so the introduction is still pending while the input lock is checked.
    factory.holdIntroductions = true;
    Engine::Task<> before = ui.OnBeforeNewLevel(boss, 0, true);
    h.RunFrames(3);
    EXPECT_FALSE(before.IsCompleted());
    EXPECT_EQ(h.input.Restrictions().size(), 1u) << "swipes wait for the boss";
    factory.holdIntroductions = false;
    Finish(before);
    EXPECT_TRUE(h.input.Restrictions().empty());

    log.clear();
    ui.BossFeedback(4);
    // The new stage asks the factory for another panel, but as a boss is already showing, the
    // expected line is "boss.Show 0" without " animate".
    Engine::Task<> next = ui.OnBeforeNewStage(boss->Grids()[1]);
    Finish(next);
    EXPECT_EQ(log, (std::vector<std::string>{"boss.Feedback 4", "bar.Inactive", "factory.GetBossUI",
                                             "boss.Show 0", "level.HideText"}))
        << "a boss panel still on screen comes back without its entrance";

    // A stage without a boss entity is an error, which surfaces when the task's result is read.
    EXPECT_THROW(ui.SpawnBossUI(FlowHarness::Stage("1 1"), true).Result(), std::out_of_range);
}

TEST_F(UIManagerTest, LevelEndRetiresBossPanelsAndStepsTheBar) {
    const auto boss = MakeLevel({BossStage(CoreMechanic::Map::LevelType::BossMergeTarget, 5)},
                                CoreMechanic::Map::LevelType::BossMergeTarget, "Boss");
    Engine::Task<> before = ui.OnBeforeNewLevel(boss, 0, true);
    Finish(before);
    log.clear();
    Engine::Task<> ended = ui.OnLevelEnded(boss, true);
    // One second in, the defeat is still running and only Complete has been called. The bar steps
    // by the time the task ends, and the panel is hidden within the 0.6 seconds after that.
    h.RunSeconds(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"boss.Complete"})) << "the bar waits for the defeat";
    Finish(ended);
    h.RunSeconds(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"boss.Complete", "bar.Next", "boss.Hide"}));
    EXPECT_EQ(ui.BossUI(), nullptr);

    log.clear();
    // The bar logs "Next" and then throws. Finish would raise the exception again, so the test
    // passes only if the manager handles it.
    factory.mainBar->failNext = true;
    Engine::Task<> single = ui.OnLevelEnded(FlowHarness::MakeLevel({"1 1"}), true);
    Finish(single);  // a full bar is logged, not raised
    Engine::Task<> quiet = ui.OnLevelEnded(FlowHarness::MakeLevel({"1 1"}), false);
    Finish(quiet);
    EXPECT_EQ(log, (std::vector<std::string>{"bar.Next"})) << "no step without the animation";
}

TEST_F(UIManagerTest, StageWinsStepTheStageBar) {
    const auto staged = FlowHarness::MakeLevel({"1 1", "1 1"}, "Staged");
    Engine::Task<> before = ui.OnBeforeNewLevel(staged, 0, true);
    Finish(before);
    log.clear();
    // One stage won is one step on the stage bar; the level's progress bar is not touched.
    ui.OnStageCompleted(staged->Grids()[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"stageBar1.Next"}));
    EXPECT_EQ(h.sounds.SoundRequests().size(), 1u) << "the win sound";
}

TEST_F(UIManagerTest, SkipButtonWaitsForAWatchedVideo) {
    Engine::CancellationSource cts;
    Engine::Task<bool> skip = ui.PromptSkip(cts.Token());
    // A false answer must leave both the task and the button as they are: no Hide is logged until
    // a true one arrives.
    factory.skip->watched.Raise(false);
    h.RunFrames(3);
    EXPECT_FALSE(skip.IsCompleted()) << "an unfinished video keeps the offer";
    EXPECT_TRUE(log.empty());
    factory.skip->watched.Raise(true);
    Finish(skip);
    EXPECT_TRUE(skip.Result());
    EXPECT_EQ(log, (std::vector<std::string>{"skip.Hide"}));

    log.clear();
    Engine::Task<bool> cancelled = ui.PromptSkip(cts.Token());
    cts.Cancel();
    // Checked without running a frame, so cancelling has to end the offer and hide the button at
    // once.
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_EQ(log, (std::vector<std::string>{"skip.Hide"}));
}

TEST_F(UIManagerTest, BonusPromptYieldsTheAnswer) {
    for (bool answer : {true, false}) {
        log.clear();
        // Without a pack the prompt logs plain "Show", with no name after it.
        Engine::Task<bool> prompt = ui.PromptRewarded(nullptr);
        h.RunFrames(2);
        // Each round gets a new prompt, so the answer goes to the factory's newest one.
        factory.prompt->watched.Raise(answer);
        Finish(prompt);
        EXPECT_EQ(prompt.Result(), answer);
        EXPECT_EQ(log, (std::vector<std::string>{"prompt.Show", "prompt.Hide"}));
    }
}

TEST_F(UIManagerTest, BonusSeriesBarsDependOnTheMapSwitch) {
    h.settings.newMapOnBonusTheme = true;
    // Five levels with two completed: on a new map the bar has one node less, so "4 2" is
    // expected. Without a new map it is "5 2", drawn over the main bar, which becomes secondary
    // instead of inactive.
    ui.BeginRewarded(5, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"bar.Inactive", "bonusBar.SetSeries 4 2"}));
    log.clear();
    ui.EndRewarded();
    EXPECT_EQ(log[0], "bonusBar.Hide");
    EXPECT_EQ(log[1], "bar.Active");

    h.settings.newMapOnBonusTheme = false;
    log.clear();
    ui.BeginRewarded(5, 2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "bar.Secondary");
    EXPECT_EQ(log[2], "bonusBar.SetSeries 5 2 over main");
    EXPECT_EQ(ui.ProgressBar(), factory.bonusBar);
}

TEST_F(UIManagerTest, ProgressBarAimsAtTheNextSpecialLevelOrBonus) {
    // No special level configured: the next special slot is a bonus.
    ui.UpdateProgressBar();
    ASSERT_EQ(log.size(), 1u);
    // Only the start of the line is compared, as the number after it depends on the stored
    // statistics.
    EXPECT_EQ(log[0].rfind("bar.SetRewarded ", 0), 0u) << log[0];
}

}  // namespace
}  // namespace FlowTests
