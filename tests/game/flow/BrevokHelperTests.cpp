// The advertising and analytics wrapper over a real level manager: what it reports and when, which
// interstitial place it asks for, rewarded videos for the skip button and the bonus offer, and the
// rate-us panel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/configs/RewardedConfig.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/flow/FlowHarness.h"
#include "game/helpers/ProviderTestContent.h"
#include "game/services/BrevokApp.h"
#include "game/services/BrevokHelper.h"
#include "game/themes/ThemesConfig.h"

namespace FlowTests {
namespace {

using namespace ProviderTestContent;
using CoreMechanic::Stats;
using Services::BrevokApp;
using Services::BrevokHelper;

// Writes down every SDK call as one line; availability is set per test.
class RecordingSdk : public Services::IBrevokSdk {
public:
    // The helper gets a reference, so the config lives in the SDK object rather than in a
    // temporary.
    const Services::BrevokGameConfig& GameConfig() const override { return _config; }
    float Progress() const override { return 1; }
    bool IsInitialized() const override { return true; }
    void Start(const Services::BrevokConfig&) override {}
    bool IsInterstitialAvailable(std::string_view place, int countdown) override {
        // The question is recorded as well as the showing, so a test can tell an interstitial that
        // was never considered from one that was unavailable.
        calls.push_back("interstitialAvailable " + std::string(place) + " " + std::to_string(countdown));
        return available;
    }
    // The close callback is dropped, so nothing that waits for an interstitial to close would ever
    // continue with this SDK.
    void ShowInterstitial(std::string_view place, std::function<void()>, int countdown) override {
        calls.push_back("showInterstitial " + std::string(place) + " " + std::to_string(countdown));
    }
    // Unlike the interstitial question, this one leaves no line, which is why the expected lists
    // for rewarded videos begin with the offer or the showing.
    bool IsRewardedAvailable(std::string_view) override { return available; }
    void ReportRewardedOffer(std::string_view place, std::string_view extra) override {
        calls.push_back("offer " + std::string(place) + " " + std::string(extra));
    }
    void ShowRewarded(std::string_view place, std::function<void(bool)> onClose) override {
        calls.push_back("showRewarded " + std::string(place));
        // The video stays open until the test calls rewardedClose with true for watched or false
        // for not. Only the latest callback is kept, so a test closes one video before it opens
        // the next.
        rewardedClose = std::move(onClose);
    }
    void ReportLevelStarted(std::string_view tag, int level, int score, std::string_view extra) override {
        calls.push_back(Line("levelStarted", tag, level, score, extra));
    }
    void ReportLevelCompleted(std::string_view tag, int level, int score, std::string_view extra) override {
        calls.push_back(Line("levelCompleted", tag, level, score, extra));
    }
    void ReportLevelRestarted(std::string_view tag, int level, std::string_view extra) override {
        // A restart has no score, so a zero fills that slot and the line keeps the shape of the
        // other level reports.
        calls.push_back(Line("levelRestarted", tag, level, 0, extra));
    }
    void ReportStageStarted(std::string_view tag, int stage) override {
        calls.push_back("stageStarted " + std::string(tag) + " " + std::to_string(stage));
    }
    void ReportStageCompleted(std::string_view tag, int stage, int score) override {
        calls.push_back("stageCompleted " + std::string(tag) + " " + std::to_string(stage) + " " +
                        std::to_string(score));
    }
    void ReportBoardAction(std::string_view event, std::string_view tag, int level, int stage,
                           std::string_view extra) override {
        // The stage goes into the slot that level reports use for the score. The temporary string
        // behind c_str lives until the whole statement ends, and Line copies it before then.
        calls.push_back(Line(std::string(event).c_str(), tag, level, stage, extra));
    }
    void CustomRateAppPopup(int rating) override { calls.push_back("rateApp " + std::to_string(rating)); }
    void OpenSupportPage(std::string_view) override {}
    Services::ConsentApplies DataProtectionApplies() override { return Services::ConsentApplies::No; }
    void RevokeConsent() override {}

    // Finds the calls whose text begins with the prefix, in the order they were made. With
    // "showInterstitial" the availability questions drop out, so a test can look at the showings
    // alone.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    bool available = true;
    std::vector<std::string> calls;
    std::function<void(bool)> rewardedClose;

private:
    // Joins the parts with single spaces, for example "levelStarted DefaultLevel 5 0 Lock
    // Level101", where 5 is the level, 0 the score and the rest the extra text.
    static std::string Line(const char* what, std::string_view tag, int level, int score,
                            std::string_view extra) {
        return std::string(what) + " " + std::string(tag) + " " + std::to_string(level) + " " +
               std::to_string(score) + " " + std::string(extra);
    }
    Services::BrevokGameConfig _config;
};

// A panel the test answers by raising Rated itself. Hiding counts and then raises Closed at once,
// within the same call.
class FakeRateUs : public GameUI::IRateUsUI {
public:
    Engine::Event<>& Closed() override { return _closed; }
    Engine::Event<int>& Rated() override { return _rated; }
    void Hide() override {
        ++hides;
        _closed.Raise();
    }
    int hides = 0;

private:
    Engine::Event<> _closed;
    Engine::Event<int> _rated;
};

// Only the rate-us popup exists.
class RateUsFactory : public GameUI::IUIFactory {
public:
    Engine::UI::Canvas* Canvas() const override { return nullptr; }
    void SpawnRoot() override {}
    std::shared_ptr<GameUI::ITutorialUI> GetTutorial(Engine::Vector2Int) override { return nullptr; }
    std::shared_ptr<GameUI::ILevelUI> GetLevelUI() override { return nullptr; }
    std::shared_ptr<GameUI::IGameSettingsUI> GetSettings() override { return nullptr; }
    std::shared_ptr<GameUI::IRateUsUI> GetRateUs() override {
        // Each request makes a new panel and keeps a share of it, so the size of the list is the
        // number of times the helper asked, and a test can still reach a panel to answer it.
        panels.push_back(std::make_shared<FakeRateUs>());
        return panels.back();
    }
    std::shared_ptr<GameUI::IProgressBar> GetProgressBar() override { return nullptr; }
    std::shared_ptr<GameUI::IBossProgressBar> GetBossProgressBar() override { return nullptr; }
    std::shared_ptr<GameUI::IStageBar> GetStageBar() override { return nullptr; }
    void GetDebugWindow() override {}
    Engine::UI::UIParticles* GetWinParticles(std::string_view) override { return nullptr; }
    std::shared_ptr<GameUI::ISkipButton> GetSkipButton() override { return nullptr; }
    std::shared_ptr<GameUI::IRewardedPrompt> GetRewardedPrompt() override { return nullptr; }
    std::shared_ptr<GameUI::IBossUI> GetBossUI() override { return nullptr; }
    std::shared_ptr<GameUI::INetworkPrompt> GetNetworkPrompt() override { return nullptr; }

    std::vector<std::shared_ptr<FakeRateUs>> panels;
};

class BrevokHelperTest : public ::testing::Test {
protected:
    BrevokHelperTest() {
        // The fixture sets up one source for each kind of level: ordinary levels 1 to 3, a lock
        // level 101 as the only special one, and a bonus pack 10 whose first level is 11. The
        // names in the expected reports come from these.
        h.settings.allowBonusThemes = true;
        levels.SetDefaultLevels({Configs::LevelGroup(true, MakeLevels({1, 2, 3}))});
        levels.SetSpecialLevels(
            {Configs::LevelGroup(true, {MakeLevel(101, true, CoreMechanic::Map::LevelType::Lock)})});
        rewarded = Configs::RewardedConfig({MakePack(10, MakeLevels({11, 12}), nebula)});
        themes.themes = {nebula};
        themes.defaultTheme = nebula;
        // The providers are built only after the configs above have been filled.
        levelProvider = std::make_unique<CoreMechanic::LevelProvider>(levels, h.settings);
        rewardedProvider = std::make_unique<CoreMechanic::RewardedLevelProvider>(rewarded, themes);
    }
    // The rewarded state is static and outlives the helper and the fixture. Ending it here keeps a
    // test that stops between BeginRewarded and EndRewarded from turning the next test's reports
    // into bonus ones.
    ~BrevokHelperTest() override { BrevokHelper::EndRewarded(); }

    std::unique_ptr<BrevokHelper> MakeHelper() {
        // The clock is a callback that reads seconds at each call, so a test can move time after
        // the helper exists. The events a test raises on the manager reach the SDK only while a
        // helper is alive.
        return std::make_unique<BrevokHelper>(*h.levelManager, *levelProvider, *rewardedProvider, factory,
                                              sdk, [this] { return seconds; });
    }
    CoreMechanic::LevelManager& Manager() { return *h.levelManager; }

    FlowHarness h;
    // Points the static Stats at this harness's store. It is declared after h so that it lets go
    // before the store is destroyed.
    Stats::ScopedStore binding{h.store};
    std::shared_ptr<Themes::Theme> nebula = MakeTheme("Nebula");
    Configs::LevelsConfig levels;
    Configs::RewardedConfig rewarded;
    Themes::ThemesConfig themes;
    std::unique_ptr<CoreMechanic::LevelProvider> levelProvider;
    std::unique_ptr<CoreMechanic::RewardedLevelProvider> rewardedProvider;
    RecordingSdk sdk;
    RateUsFactory factory;
    double seconds = 100;
};

TEST_F(BrevokHelperTest, ReportsLevelsAndStagesWithTheTagAndLevelInfo) {
    auto helper = MakeHelper();
    // The reported level is the sum of levels played and the offset: 3 + 2 = 5.
    Stats::SetLevelsPlayed(3);
    Stats::SetLevelsOffset(2);
    // The events are raised by hand, so the reports are checked without playing a board. Stage
    // numbers are passed on as they come.
    Manager().LevelStarted.Raise();
    Manager().StageStarted.Raise(1);
    Manager().StageCompleted.Raise(1);
    Manager().LevelCompleted.Raise();

    // From here the tag becomes BonusLevel and the level info comes from the rewarded pack, while
    // the level number stays 5.
    BrevokHelper::BeginRewarded();
    Manager().LevelStarted.Raise();
    Manager().StageStarted.Raise(0);
    BrevokHelper::EndRewarded();
    // The tag is chosen when each event arrives, not when the stage began: stage 0 started as
    // BonusLevel but completes as DefaultLevel.
    Manager().StageCompleted.Raise(0);

    EXPECT_EQ(sdk.calls, (std::vector<std::string>{
                             "levelStarted DefaultLevel 5 0 Lock Level101",
                             "stageStarted DefaultLevel 1",
                             "stageCompleted DefaultLevel 1 0",
                             "levelCompleted DefaultLevel 5 0 Lock Level101",
                             "levelStarted BonusLevel 5 0 Default Pack10 / Level11",
                             "stageStarted BonusLevel 0",
                             "stageCompleted DefaultLevel 0 0",
                         }));
}

// At 4 levels played the helper must not even ask about availability, hence the empty list. At 5
// it asks first and then shows, both for the same place.
TEST_F(BrevokHelperTest, InterstitialsStartAtAnalyticsLevelFive) {
    auto helper = MakeHelper();
    const struct {
        int levelsPlayed;
        std::vector<std::string> calls;
    } cases[] = {
        {4, {}},
        {5,
         {"interstitialAvailable ad_interstitial_afterWin 0", "showInterstitial ad_interstitial_afterWin 0"}},
    };
    for (const auto& c : cases) {
        sdk.calls.clear();
        Stats::SetLevelsPlayed(c.levelsPlayed);
        Manager().AdPlaceReached.Raise();
        EXPECT_EQ(sdk.calls, c.calls) << "analytics level " << c.levelsPlayed;
    }
    // An interstitial the SDK has not got is not asked for.
    sdk.calls.clear();
    // Levels played is still 5 from the last case, so only the missing interstitial can stop the
    // showing.
    sdk.available = false;
    Manager().AdPlaceReached.Raise();
    EXPECT_TRUE(sdk.Starting("showInterstitial").empty());
}

TEST_F(BrevokHelperTest, AfterARestartEveryPlaceUsesTheRestartPlaceUntilTheLevelIsCompleted) {
    auto helper = MakeHelper();
    // Well above the starting level of 5, so every place reached below leads to an interstitial
    // and only its name varies.
    Stats::SetLevelsPlayed(9);
    Manager().AdPlaceReached.Raise();
    Manager().Restarted.Raise();
    Manager().AdPlaceReached.Raise();
    // Completing a stage must not clear the restart; only LevelCompleted does. The four places
    // reached therefore give afterWin, afterRestart, afterRestart and afterWin.
    Manager().StageCompleted.Raise(0);
    Manager().AdPlaceReached.Raise();  // the next stage of the restarted level
    Manager().LevelCompleted.Raise();
    Manager().AdPlaceReached.Raise();
    EXPECT_EQ(sdk.Starting("showInterstitial"), (std::vector<std::string>{
                                                    "showInterstitial ad_interstitial_afterWin 0",
                                                    "showInterstitial ad_interstitial_afterRestart 0",
                                                    "showInterstitial ad_interstitial_afterRestart 0",
                                                    "showInterstitial ad_interstitial_afterWin 0",
                                                }));
    EXPECT_EQ(sdk.Starting("levelRestarted"),
              std::vector<std::string>{"levelRestarted DefaultLevel 9 0 Lock Level101"});
}

// Plays whole levels on the real manager, since the premium flag is given to PlayLevel and raising
// the events by hand would not cover it. The second pass, without premium, shows that the same
// level does bring interstitials.
TEST_F(BrevokHelperTest, APremiumLevelAsksForNoInterstitial) {
    auto helper = MakeHelper();
    Stats::SetLevelsPlayed(9);
    for (bool premium : {true, false}) {
        sdk.calls.clear();
        Engine::CancellationSource cts;
        // Two stages, each won by a single swipe right. The cancellation source is made anew for
        // each pass.
        Engine::Task<> play =
            Manager().PlayLevel(FlowHarness::MakeLevel({"1 1 .", "1 1 ."}), premium, cts.Token());
        for (int stage = 0; stage < 2; ++stage) {
            ASSERT_TRUE(h.WaitForPlay());
            h.PlayerSwipe({1, 0});
        }
        ASSERT_TRUE(h.RunUntil([&] { return play.IsCompleted(); }));
        play.Result();
        // Without premium each of the two stages leads to one interstitial. The stage reports
        // below must come in both passes, as premium removes the advertising and not the
        // analytics.
        EXPECT_EQ(sdk.Starting("showInterstitial").size(), premium ? 0u : 2u) << "premium " << premium;
        EXPECT_EQ(sdk.Starting("stageCompleted").size(), 2u);
    }
}

TEST_F(BrevokHelperTest, OnlyBonusVideosReportAnOffer) {
    auto helper = MakeHelper();
    std::vector<bool> answers;
    // Collects the answer to each request in order, to be compared as a whole at the end.
    auto record = [&answers](bool watched) { answers.push_back(watched); };

    helper->ShowRewarded(record, BrevokHelper::RewardedType::Skip);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"showRewarded ad_rewarded_skip"});
    sdk.rewardedClose(true);

    sdk.calls.clear();
    helper->ShowRewarded(record, BrevokHelper::RewardedType::BonusLevel);
    // The offer is reported before the video is shown and carries the name of the pack's theme.
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"offer ad_rewarded_bonus_level Nebula",
                                                   "showRewarded ad_rewarded_bonus_level"}));
    sdk.rewardedClose(false);

    sdk.calls.clear();
    helper->ShowRewarded(record, BrevokHelper::RewardedType::Hint);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"showRewarded ad_rewarded_hint"});
    sdk.rewardedClose(true);

    // No video: false at once, and no offer.
    sdk.calls.clear();
    // The request must be answered without any close callback, because no video is opened that
    // could call one.
    sdk.available = false;
    helper->ShowRewarded(record, BrevokHelper::RewardedType::BonusLevel);
    EXPECT_TRUE(sdk.calls.empty());
    // In order: the skip video watched, the bonus video closed early, the hint video watched, and
    // the bonus request without a video.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));

    // A value outside the known types throws even though no video is available at this point,
    // rather than quietly answering false.
    EXPECT_THROW(helper->ShowRewarded(record, static_cast<BrevokHelper::RewardedType>(3)), std::out_of_range);
}

// The panel needs two things at once, at least 4 levels played and at least 5 seconds on the
// clock, and each is tried alone first.
TEST_F(BrevokHelperTest, RateUsAppearsOnceFromLevelFourAndItsAnswerKeepsItAway) {
    auto helper = MakeHelper();
    // The clock stands at 100 here, so only the level count of 3 holds the panel back.
    Stats::SetLevelsPlayed(3);
    Manager().LevelHidden.Raise();
    Stats::SetLevelsPlayed(4);
    // Now the level count is enough and only the time, just under 5, holds it back.
    seconds = 4.9;
    Manager().LevelHidden.Raise();
    EXPECT_TRUE(factory.panels.empty());

    // Exactly 5 seconds is enough: the limit is inclusive.
    seconds = 5;
    Manager().LevelHidden.Raise();
    ASSERT_EQ(factory.panels.size(), 1u);
    Manager().LevelHidden.Raise();
    EXPECT_EQ(factory.panels.size(), 1u) << "once per run";
    // Showing the panel does not set the flag; only an answer does. The once-per-run limit above
    // therefore belongs to the helper and not to this flag.
    EXPECT_FALSE(BrevokHelper::IsRateUsShown()) << "an unanswered panel is offered again next run";

    // Even a zero is passed on to the SDK, hides the panel once and counts as the answer.
    factory.panels[0]->Rated().Raise(0);  // closed without a rating
    EXPECT_EQ(sdk.Starting("rateApp"), std::vector<std::string>{"rateApp 0"});
    EXPECT_EQ(factory.panels[0]->hides, 1);
    EXPECT_TRUE(BrevokHelper::IsRateUsShown());

    // The old helper goes first, so that only the new one, standing for the next run, hears
    // LevelHidden. Level and clock still qualify, which leaves the remembered answer as the only
    // reason for no second panel.
    helper.reset();
    auto nextRun = MakeHelper();
    Manager().LevelHidden.Raise();
    EXPECT_EQ(factory.panels.size(), 1u);
}

}  // namespace
}  // namespace FlowTests
