// The rewarded game mode on a real board and level manager, with a real UI manager over recording
// panels: the offer and its two answers, a pack played to its end in its own theme, a pack resumed
// after the app stopped, and a pack that hands out no level.

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/configs/RewardedConfig.h"
#include "game/configs/SerializableList.h"
#include "game/core/UIManager.h"
#include "game/core/game_modes/RewardedGameMode.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/flow/FlowHarness.h"
#include "game/flow/RecordingPanels.h"
#include "game/services/BrevokHelper.h"
#include "game/themes/ThemesConfig.h"

namespace FlowTests {
namespace {

using CoreMechanic::RewardedProvider;
using CoreMechanic::Stats;
using CoreMechanic::GameModes::GameModeType;
using CoreMechanic::Map::Level;

// A one-stage level won by one swipe right, told apart by its hash.
std::shared_ptr<Level> OneMerge(int32_t hash, bool useInRandom = true) {
    auto level = std::make_shared<Level>(std::vector{BoardTests::BoardHarness::Stage("1 1 .")},
                                         CoreMechanic::Map::Difficulty::Easy, hash,
                                         CoreMechanic::Map::LevelType::Default);
    level->SetName("Level" + std::to_string(hash));
    // With this off, a completed level may not be replayed; the last test relies on that to leave
    // a pack with nothing to play.
    level->SetUseInRandom(useInRandom);
    return level;
}

// The hash is the pack's identity as well as the source of its name, so pack 10 shows up in the
// panels' log as "prompt.Show Pack10". A null theme gives a pack that plays in whatever theme is
// current.
std::shared_ptr<Configs::Rewarded> Pack(int32_t hash, std::vector<std::shared_ptr<Level>> levels,
                                        std::shared_ptr<Themes::Theme> theme) {
    auto pack = std::make_shared<Configs::Rewarded>(std::move(theme), std::move(levels), hash, false);
    pack->SetName("Pack" + std::to_string(hash));
    return pack;
}

// The configs and the stats store are members of the fixture, while the services over them are
// rebuilt by Compose. A test can therefore change a config, or stop a turn halfway, and compose
// again to see what a new start makes of the saved state.
class RewardedGameModeTest : public ::testing::Test {
protected:
    RewardedGameModeTest() {
        h.settings.allowBonusThemes = true;
        h.settings.showPopUp = true;
        h.settings.watchRewardedForBonusTheme = true;
        h.settings.newMapOnBonusTheme = true;
        // nebula begins as a copy of the harness theme, so it needs its own name before theme
        // changes and animator requests can be told apart.
        nebula->name = "Nebula";
        themes.themes = {h.theme, nebula};
        themes.defaultTheme = h.theme;
        h.settings.SetTheme(h.theme);
        // Ordinary levels, and one special slot that is a bonus slot.
        levels.SetDefaultLevels({Configs::LevelGroup(true, {OneMerge(1), OneMerge(2), OneMerge(3)})});
        levels.SetSpecialLevels({Configs::LevelGroup(true, {nullptr})});
        levels.SetSpecialLevelIn({2, 3});
        // The first pack has two levels and a theme, the second one level and no theme. Tests that
        // finish or decline the first expect Pack20 to be current afterwards.
        rewarded = Configs::RewardedConfig(
            {Pack(10, {OneMerge(11), OneMerge(12)}, nebula), Pack(20, {OneMerge(21)}, nullptr)});
        // Zero levels left puts the first turn of every test straight on the bonus slot.
        Stats::SetLevelsTillNextSpecial(0);
        factory.mainBar = std::make_shared<RecordingBar>("mainBar", log);
        Compose();
    }
    // The rewarded state is static and outlives the fixture, so a test that stops in the middle of
    // a pack would otherwise hand it to the next one.
    ~RewardedGameModeTest() override { Services::BrevokHelper::EndRewarded(); }

    // The services of one run of the app.
    void Compose() {
        // The mode refers to the UI manager and both providers, and the UI manager to the level
        // provider. The users go first, because the assignments below destroy the old providers.
        mode.reset();
        uiManager.reset();
        levelProvider = std::make_unique<CoreMechanic::LevelProvider>(levels, h.settings);
        rewardedProvider = std::make_unique<RewardedProvider>(rewarded, themes);
        uiManager = std::make_unique<CoreMechanic::UIManager>(h.settings, factory, *levelProvider, h.input,
                                                              h.sounds, *h.manager);
        uiManager->Init();
        mode = std::make_unique<CoreMechanic::GameModes::RewardedGameMode>(
            h.settings, *rewardedProvider, *levelProvider, h.animations, *h.levelManager, *uiManager,
            [this](const Themes::Theme& theme) -> Themes::IThemeAnimator& {
                // Every theme shares the harness's one animator; the log line is what shows which
                // theme asked for it, or that none did.
                log.push_back("animator of " + theme.name);
                return h.themeAnimator;
            });
    }

    // Runs the turn, winning every level it plays; the turn's answer.
    GameModeType PlayTurn(int levelsToWin, Engine::CancellationToken ct = {}) {
        // The turn is a task that moves on as the harness runs frames, so the offer and the levels
        // are handled while it is pending. levelsToWin must match what the turn really plays: with
        // one too few, the turn would still be waiting for a swipe at the completion check.
        Engine::Task<GameModeType> turn = mode->Play(ct);
        AnswerOffer();
        for (int i = 0; i < levelsToWin; ++i) {
            EXPECT_TRUE(h.WaitForPlay()) << "level " << i << " never became playable";
            // Checked before the swipe, because winning the last level ends the pack and the
            // rewarded state with it.
            EXPECT_TRUE(Services::BrevokHelper::IsRewarded());
            h.PlayerSwipe({1, 0});
        }
        // The winning swipe does not end the turn at once; the closing steps, such as bringing the
        // theme back, need further frames.
        EXPECT_TRUE(h.RunUntil([&] { return turn.IsCompleted(); }));
        return turn.Result();
    }
    // Answers a prompt that comes up with `answer`.
    void AnswerOffer() {
        // Tests that expect no offer leave the answer empty and so skip the wait for a prompt.
        if (!answer)
            return;
        // A prompt that does not come up is no failure here. The resumed pack still has an answer
        // set and passes through; its test checks the absence of an offer in the log.
        if (h.RunUntil([this] { return factory.prompt && factory.prompt->shown; }, 2)) {
            // Taken down before the answer is raised, so that a later call cannot take this prompt
            // for a new one.
            factory.prompt->shown = false;
            factory.prompt->watched.Raise(*answer);
        }
    }
    // The theme animators' entrances, in order: "theme.In 1" animated, "theme.In 0" not.
    std::vector<std::string> ThemeEntrances() const {
        std::vector<std::string> entrances;
        // The flow log mixes levels, ads and animators; rfind with position 0 matches only at the
        // start of a line, which makes it a prefix test.
        std::copy_if(h.flow.begin(), h.flow.end(), std::back_inserter(entrances),
                     [](const std::string& line) { return line.rfind("theme.In ", 0) == 0; });
        return entrances;
    }
    // Whole lines are compared, so the arguments count too: "bonusBar.SetSeries 1 0" and
    // "bonusBar.SetSeries 1 1" are different entries.
    int Count(const std::vector<std::string>& lines, const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Declared first because the store binding and nebula below are initialised from it, and
    // destroyed last because the services refer to it.
    FlowHarness h;
    Stats::ScopedStore binding{h.store};
    std::shared_ptr<Themes::Theme> nebula = std::make_shared<Themes::Theme>(*h.theme);
    Themes::ThemesConfig themes;
    Configs::LevelsConfig levels;
    Configs::RewardedConfig rewarded;
    // Has to stand before the factory, which is constructed over it and writes to it through its
    // panels.
    std::vector<std::string> log;
    // Empty leaves a prompt alone, false declines the offer, true accepts it.
    std::optional<bool> answer;
    RecordingFactory factory{log};
    // The services follow the configs they are built from, and the mode comes last, so destruction
    // in reverse order takes each user down before what it uses.
    std::unique_ptr<CoreMechanic::LevelProvider> levelProvider;
    std::unique_ptr<RewardedProvider> rewardedProvider;
    std::unique_ptr<CoreMechanic::UIManager> uiManager;
    std::unique_ptr<CoreMechanic::GameModes::RewardedGameMode> mode;
};

TEST_F(RewardedGameModeTest, ADeclinedOfferSkipsThePackAndPassesTheSlot) {
    answer = false;
    const int analyticsLevel = Stats::AnalyticsLevel();
    // Drops the lines written while the fixture was composed, leaving only those of this turn.
    log.clear();
    EXPECT_EQ(PlayTurn(0), GameModeType::Default);

    EXPECT_EQ(Count(log, "prompt.Show Pack10"), 1);
    EXPECT_EQ(Count(h.flow, "LevelStarted"), 0) << "no level is played";
    // The offset grows by the size of the declined pack, two levels; the analytics level below
    // counts them a second time as passed over: 2 + 2 + 1 = 5.
    EXPECT_EQ(Stats::LevelsOffset(), 2);
    EXPECT_EQ(Stats::RewardedPlayed(), 1);
    EXPECT_EQ(Stats::AnalyticsLevel(), analyticsLevel + 5) << "offset +2, two levels passed over, the slot";
    EXPECT_FALSE(levelProvider->IsBonusSlot());
    EXPECT_FALSE(RewardedProvider::IsActive());
    EXPECT_EQ(rewardedProvider->Current()->Name(), "Pack20");
    EXPECT_EQ(log.back(), "mainBar.SetRewarded " + std::to_string(Stats::LevelsTillNextSpecial()))
        << "the progress bar points at the next bonus slot";
    EXPECT_EQ(h.settings.Theme(), h.theme);
}

TEST_F(RewardedGameModeTest, AnAcceptedPackIsPlayedInItsThemeAndTheThemeComesBack) {
    answer = true;
    const int analyticsLevel = Stats::AnalyticsLevel();
    std::vector<std::string> themesSeen;
    // Subscribed after the fixture has set the player's theme, so only changes made during the
    // turn are recorded.
    h.settings.ThemeChanged.Subscribe(
        [&](std::shared_ptr<Themes::Theme> theme) { themesSeen.push_back(theme->name); });
    h.flow.clear();
    EXPECT_EQ(PlayTurn(2), GameModeType::Default);

    EXPECT_EQ(ThemeEntrances(), (std::vector<std::string>{"theme.In 1", "theme.In 1"}))
        << "a new pack's theme comes in with its entrance animation, and so does the theme after it";
    EXPECT_EQ(Count(h.flow, "LevelCompleted"), 2);
    EXPECT_EQ(Count(h.flow, "AdPlaceReached"), 0) << "a pack watched for is premium";
    EXPECT_EQ(themesSeen, (std::vector<std::string>{"Nebula", h.theme->name}));
    // Two levels give 2 - 1 = 1 node, and a new pack starts at index 0.
    EXPECT_EQ(Count(log, "bonusBar.SetSeries 1 0"), 1) << "a new map: one node less than levels";
    EXPECT_EQ(Count(log, "bonusBar.Next"), 2);
    EXPECT_EQ(Count(log, "bonusBar.Hide"), 1);
    // Playing the pack moves the offset by -1 where declining it gives +2, so the analytics level
    // rises by 2 + 1 - 1 = 2 instead of 5.
    EXPECT_EQ(Stats::LevelsOffset(), -1);
    EXPECT_EQ(Stats::AnalyticsLevel(), analyticsLevel + 2) << "two bonus levels, the slot, -1";
    EXPECT_FALSE(RewardedProvider::IsActive());
    EXPECT_FALSE(Services::BrevokHelper::IsRewarded());
    EXPECT_FALSE(levelProvider->IsBonusSlot());
    EXPECT_EQ(rewardedProvider->Current()->Name(), "Pack20");
}

TEST_F(RewardedGameModeTest, APackIsPlayedWhereTheUIHasNoProgressBars) {
    answer = true;
    // The constructor has already composed a UI with bars, so the flag takes effect only through a
    // second Compose.
    factory.barless = true;
    Compose();
    EXPECT_EQ(PlayTurn(2), GameModeType::Default);
    EXPECT_EQ(Count(h.flow, "LevelCompleted"), 2);
    EXPECT_FALSE(RewardedProvider::IsActive());
}

TEST_F(RewardedGameModeTest, WithoutAnOfferAPackWithoutThemeStartsAtOnceAndKeepsTheTheme) {
    h.settings.showPopUp = false;
    // The provider is built from this config, so a replaced config needs a new Compose before the
    // turn.
    rewarded = Configs::RewardedConfig({Pack(20, {OneMerge(21)}, nullptr)});
    Compose();
    std::vector<std::string> themesSeen;
    h.settings.ThemeChanged.Subscribe(
        [&](std::shared_ptr<Themes::Theme> theme) { themesSeen.push_back(theme->name); });
    EXPECT_EQ(PlayTurn(1), GameModeType::Default);
    EXPECT_TRUE(themesSeen.empty());
    EXPECT_EQ(Count(log, "prompt.Show Pack20"), 0);
    EXPECT_EQ(Count(h.flow, "LevelCompleted"), 1);
    // A null theme must not reach the animator callback, so no line may start with "animator",
    // whatever theme follows.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("animator", 0) == 0; }),
              0);
}

TEST_F(RewardedGameModeTest, APackInterruptedByQuittingResumesWithoutAnOffer) {
    answer = true;
    {
        // The block ends the task and its token source before Compose destroys the mode they ran
        // on. PlayTurn is not used, since it would win every level and expect a result instead of
        // a cancellation.
        Engine::CancellationSource game;
        Engine::Task<GameModeType> turn = mode->Play(game.Token());
        AnswerOffer();
        ASSERT_TRUE(h.WaitForPlay());
        h.PlayerSwipe({1, 0});
        ASSERT_TRUE(h.WaitForPlay());  // the second level
        // Cancelled once the second level is playable, so the first win is already recorded and
        // the saved index is 1.
        game.Cancel();
        ASSERT_TRUE(h.RunUntil([&] { return turn.IsCompleted(); }));
        EXPECT_TRUE(turn.IsCanceled());
    }
    EXPECT_TRUE(RewardedProvider::IsActive());
    EXPECT_EQ(RewardedProvider::CurrentLevelIndex(), 1);
    Services::BrevokHelper::EndRewarded();  // a new run starts outside any pack

    Compose();  // the next start, in the player's theme
    h.settings.SetTheme(h.theme);
    // Cleared after Compose, so the counts below cover the second run alone.
    log.clear();
    h.flow.clear();
    EXPECT_EQ(PlayTurn(1), GameModeType::Default);
    EXPECT_EQ(Count(log, "prompt.Show Pack10"), 0);
    EXPECT_EQ(ThemeEntrances(), (std::vector<std::string>{"theme.In 0", "theme.In 1"}))
        << "a resumed pack's theme comes back without the entrance; the theme after it animates";
    // The series is still one node long, but the bar starts at index 1, where the first run
    // stopped.
    EXPECT_EQ(Count(log, "bonusBar.SetSeries 1 1"), 1);
    EXPECT_EQ(Count(h.flow, "LevelCompleted"), 1) << "only the level left is played";
    EXPECT_FALSE(RewardedProvider::IsActive());
    EXPECT_EQ(rewardedProvider->Current()->Name(), "Pack20");
}

TEST_F(RewardedGameModeTest, APackWithoutAPlayableLevelIsSkippedWithALogLine) {
    // Every pack completed, and the only level may not be replayed: the replayed pack has no level.
    rewarded = Configs::RewardedConfig({Pack(30, {OneMerge(31, false)}, nebula)});
    // Completion together with the disabled useInRandom flag is what rules this level out.
    CoreMechanic::LevelProvider::SaveLevelCompleted(rewarded.Rewards()[0]->Levels()[0]);
    Configs::SerializableList<int32_t> done;
    // Despite the key's name, the list holds the hash of the pack, 30, and not that of its level,
    // 31. It is stored before Compose so that the new provider finds it.
    done.list = {30};
    Stats::Store().SetString(RewardedProvider::CompletedLevelsKey, done.ToText());
    Compose();
    ASSERT_FALSE(rewardedProvider->HasPlayableLevel());

    std::vector<std::string> warnings;
    // The sink is global to the process, so the previous one is kept and put back after the loop.
    // The message is only a view, hence the copy into a string.
    Engine::Log::Sink previous = Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Warning)
            warnings.emplace_back(message);
    });
    // Two rounds show that the skip can repeat: each passes the slot and adds one warning, which
    // makes the two counted below.
    for (int slot = 0; slot < 2; ++slot) {
        Stats::SetLevelsTillNextSpecial(0);
        ASSERT_TRUE(levelProvider->IsBonusSlot());
        EXPECT_EQ(PlayTurn(0), GameModeType::Default);
        EXPECT_FALSE(levelProvider->IsBonusSlot()) << "the main sequence goes on";
    }
    Engine::Log::SetSink(previous);
    EXPECT_EQ(Count(log, "prompt.Show Pack30"), 0) << "nothing is offered";
    EXPECT_EQ(Count(h.flow, "LevelStarted"), 0);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Pack30 has no level that may be played"), std::string::npos) << warnings[0];
    EXPECT_FALSE(RewardedProvider::IsActive());
    // Unlike a declined offer, a skipped pack leaves the offset where it was.
    EXPECT_EQ(Stats::LevelsOffset(), 0);
}

}  // namespace
}  // namespace FlowTests
