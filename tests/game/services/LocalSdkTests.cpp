// The local SDK: its analytics file, its settings, advertisements with their countdown and frequency
// cap, consent, and the per-level summary the designers' tool prints.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/LocalStorageStore.h"
#include "engine/store/MemoryBrowserStorage.h"
#include "engine/store/MemoryStore.h"
#ifndef __EMSCRIPTEN__
#include "engine/store/SqliteStore.h"
#include "engine/store/TempDirectory.h"

#include "game/services/AnalyticsStore.h"
#endif
#include "game/services/AnalyticsSummary.h"
#include "game/services/BrevokApp.h"
#include "game/services/LocalBrevokSdk.h"
#include "game/services/LocalSdkSettings.h"
#include "game/services/StoreAnalyticsSink.h"
#include "game/services/UrlOpener.h"

using Services::AnalyticsRow;
#ifndef __EMSCRIPTEN__
using Services::AnalyticsStore;
#endif
using Services::BrevokApp;
using Services::LocalBrevokSdk;
using Services::LocalSdkSettings;
using Services::StoreAnalyticsSink;

namespace {

// Exactly seven lowercase letters, the form IsValidApplicationKey accepts, so an SDK started with
// it writes rows and offers advertisements.
constexpr const char* kKey = "abcdefg";

// The sinks the SDK's rows may go to: analytics.db, or the bounded list the web build keeps in the
// browser's storage (here over storage in memory).
enum class Sink { AnalyticsFile, BrowserStore };

// Puts the sink into the name of each test instance, so a failure tells which of the two storages
// it happened on.
std::string SinkName(const testing::TestParamInfo<Sink>& info) {
    return info.param == Sink::AnalyticsFile ? "AnalyticsFile" : "BrowserStore";
}

// An SDK on a hand-moved clock, writing into a folder (or a storage) of its own.
class LocalSdkTest : public ::testing::TestWithParam<Sink> {
protected:
    // SDKs made within one test share the clock, the store and the place the rows go to. That is
    // how a second SDK can meet what the first one left behind.
    std::unique_ptr<LocalBrevokSdk> MakeSdk(LocalSdkSettings settings = {}) {
        LocalBrevokSdk::Clock clock;
        // Reads the member anew at each call, so a test moves time simply by adding to now, even
        // while an advertisement is on screen.
        clock.seconds = [this] { return now; };
        // A fixed time lets whole rows be compared for equality.
        clock.timestamp = [] { return std::string("2026-01-01T00:00:00.000Z"); };
        LocalBrevokSdk::AnalyticsOpener open = [this]() -> std::unique_ptr<Services::IAnalyticsSink> {
            if (GetParam() == Sink::BrowserStore)
                return std::make_unique<StoreAnalyticsSink>(analyticsStore);
            return OpenFile();
        };
        return std::make_unique<LocalBrevokSdk>(std::move(settings), Services::BrevokGameConfig{}, open,
                                                store, clock);
    }
    // Reads the rows back through a sink or file opened afresh, so the tests check what was really
    // stored and not what the SDK remembers.
    std::vector<AnalyticsRow> Rows() {
        if (GetParam() == Sink::BrowserStore)
            return StoreAnalyticsSink(analyticsStore).ReadAll();
        return ReadFile();
    }
    // The event names in the order the rows were stored, for tests that only care which reports
    // got through.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const AnalyticsRow& row : Rows())
            events.push_back(row.event);
        return events;
    }

#ifdef __EMSCRIPTEN__
    std::unique_ptr<Services::IAnalyticsSink> OpenFile() {
        throw std::logic_error("no SQLite on the web");
    }
    std::vector<AnalyticsRow> ReadFile() {
        return {};
    }
#else
    std::filesystem::path File() const {
        return dir.Path() / AnalyticsStore::FileName;
    }
    std::unique_ptr<Services::IAnalyticsSink> OpenFile() {
        return Services::OpenAnalyticsSink(dir.Path());
    }
    std::vector<AnalyticsRow> ReadFile() {
        // Opening a missing file read-only throws, yet a test whose SDK never wrote anything has
        // to see an empty list.
        if (!std::filesystem::exists(File()))
            return {};
        return AnalyticsStore(File(), AnalyticsStore::Mode::ReadOnly).ReadAll();
    }
    TempDirectory dir{"mergeway-sdk"};
#endif
    Engine::MemoryStore store;
    Engine::MemoryBrowserStorage browserStorage;
    // Built over browserStorage and therefore declared after it: members are initialized in the
    // order of their declaration.
    Engine::LocalStorageStore analyticsStore{browserStorage, "mergeway/analytics"};
    double now = 100;
};

#ifdef __EMSCRIPTEN__
INSTANTIATE_TEST_SUITE_P(Sinks, LocalSdkTest, testing::Values(Sink::BrowserStore), SinkName);
#else
// Each TEST_P of the fixture runs twice here, once per sink, so both have to show the same
// behaviour.
INSTANTIATE_TEST_SUITE_P(Sinks, LocalSdkTest, testing::Values(Sink::AnalyticsFile, Sink::BrowserStore),
                         SinkName);
#endif

#ifndef __EMSCRIPTEN__
// analytics.db itself: what the designers' tool reads.
class AnalyticsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / AnalyticsStore::FileName; }
    TempDirectory dir{"mergeway-sdk"};
};

TEST_F(AnalyticsStoreTest, RowsKeepEveryMemberAndSurviveReopening) {
    // The order is time, event, tag, level, stage, score, info, place. The score of 0 here against
    // the absent one in the next row checks that zero and "no value" stay apart in the file.
    const AnalyticsRow full{"t1", "levelStarted", "BonusLevel", 12, 3, 0, "Lock Pack / Level_Lock", "p"};
    const AnalyticsRow sparse{"t2", "adShown", "", std::nullopt, std::nullopt, std::nullopt, "", ""};
    {
        // The writer is closed at the end of this scope, before the file is opened again for
        // reading.
        AnalyticsStore writer(File(), AnalyticsStore::Mode::ReadWrite);
        writer.Append(full);
        writer.Append(sparse);
    }
    const std::vector<AnalyticsRow> rows = AnalyticsStore(File(), AnalyticsStore::Mode::ReadOnly).ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], full);
    EXPECT_EQ(rows[1], sparse);
    // Empty texts and absent numbers both come out as null. Comparing the whole string also fixes
    // the order of the keys.
    EXPECT_EQ(rows[1].ToJson().dump(),
              R"({"time":"t2","event":"adShown","tag":null,"level":null,"stage":null,"score":null,)"
              R"("info":null,"place":null})");
}

TEST_F(AnalyticsStoreTest, ReadingNeverCreatesAndRefusesOtherFiles) {
    EXPECT_THROW(AnalyticsStore(File(), AnalyticsStore::Mode::ReadOnly), AnalyticsStore::Error);
    EXPECT_FALSE(std::filesystem::exists(File()));

    // The temporary stream is destroyed at the end of the statement, so the text is in the file
    // before the next line opens it.
    std::ofstream(File()) << "not a database";
    EXPECT_THROW(AnalyticsStore(File(), AnalyticsStore::Mode::ReadOnly), AnalyticsStore::Error);
    // A database of another kind (the progress store) is not an analytics file either.
    const std::filesystem::path progress = dir.Path() / "progress.db";
    { Engine::SqliteStore(progress).SetInt("x", 1); }
    EXPECT_THROW(AnalyticsStore(progress, AnalyticsStore::Mode::ReadOnly), AnalyticsStore::Error);
}

TEST_F(AnalyticsStoreTest, ReadingStopsAtTheRowLimit) {
    {
        AnalyticsStore writer(File(), AnalyticsStore::Mode::ReadWrite);
        for (int level = 1; level <= 3; ++level)
            writer.Append({"t", "levelStarted", "DefaultLevel", level, std::nullopt, 0, "", ""});
    }
    const AnalyticsStore reader(File(), AnalyticsStore::Mode::ReadOnly);
    std::vector<int64_t> levels;
    auto keep = [&levels](const AnalyticsRow& row) { levels.push_back(*row.level); };
    // Rows the reader cannot accept arrive here with their id and the reason; this test wrote only
    // good ones, so each call is a failure.
    auto refused = [](int64_t id, const std::string& why) { ADD_FAILURE() << id << ": " << why; };
    // Three rows under a limit of 3 are read without an error: the limit itself is still allowed.
    reader.Read(keep, refused, 3);
    EXPECT_EQ(levels, (std::vector<int64_t>{1, 2, 3}));
    levels.clear();
    try {
        // The third row exceeds the limit of 2 and ends the read with an error, which names the
        // limit.
        reader.Read(keep, refused, 2);
        ADD_FAILURE() << "read past the limit";
    } catch (const AnalyticsStore::Error& error) {
        EXPECT_NE(std::string(error.what()).find("holds more than 2 rows"), std::string::npos)
            << error.what();
    }
    // The rows up to the limit were handed over before the error came, so a caller that collects
    // rows holds a partial list when it catches it.
    EXPECT_EQ(levels, (std::vector<int64_t>{1, 2}));
}
#endif

TEST(LocalSdkSettingsTest, ReadsTheSdkMemberAndRefusesWrongValues) {
    // An object without an sdk member is valid and gives the defaults, under which a place is
    // available without being listed.
    const LocalSdkSettings defaults = LocalSdkSettings::FromJson(nlohmann::json::object());
    EXPECT_EQ(defaults.dataProtection, Services::ConsentApplies::No);
    EXPECT_EQ(defaults.adCountdownSeconds, 5);
    EXPECT_TRUE(defaults.IsPlaceAvailable(BrevokApp::AD_REWARDED_SKIP));

    const LocalSdkSettings read = LocalSdkSettings::FromJson(nlohmann::json::parse(R"({"sdk":{
        "applicationKey":"abcdefg","dataProtection":"undetermined","adCountdownSeconds":2.5,
        "interstitialIntervalSeconds":0,"places":{"ad_rewarded_skip":false,"ad_rewarded_bonus_level":true}}})"));
    EXPECT_EQ(read.applicationKey, "abcdefg");
    EXPECT_EQ(read.dataProtection, Services::ConsentApplies::Undetermined);
    EXPECT_EQ(read.adCountdownSeconds, 2.5);
    // Once a places list is given it decides alone: skip is listed as false, the bonus level as
    // true, and a place left out of the list counts as unavailable.
    EXPECT_FALSE(read.IsPlaceAvailable(BrevokApp::AD_REWARDED_SKIP));
    EXPECT_TRUE(read.IsPlaceAvailable(BrevokApp::AD_REWARDED_BONUS_LEVEL));
    EXPECT_FALSE(read.IsPlaceAvailable(BrevokApp::AD_INTERSTITIAL_AFTERWIN));  // not listed
    const LocalSdkSettings atTheLimits = LocalSdkSettings::FromJson(
        nlohmann::json::parse(R"({"sdk":{"adCountdownSeconds":60,"interstitialIntervalSeconds":3600}})"));
    // Both upper limits are inclusive: 60 passes here while 60.5 is refused below, and 3600 passes
    // while 86400 is refused.
    EXPECT_EQ(atTheLimits.adCountdownSeconds, 60);
    EXPECT_EQ(atTheLimits.interstitialIntervalSeconds, 3600);

    // Wrong types are refused and not converted: the text "30" is no number and 1 is no boolean.
    // Numbers outside their range and support addresses with a file or ftp scheme are refused as
    // well.
    for (const char* bad :
         {R"({"sdk":[]})", R"({"sdk":{"applicationKey":7}})", R"({"sdk":{"dataProtection":"maybe"}})",
          R"({"sdk":{"adCountdownSeconds":-1}})", R"({"sdk":{"interstitialIntervalSeconds":"30"}})",
          // An advertisement that can never be closed, an interstitial pause of a day.
          R"({"sdk":{"adCountdownSeconds":1e9}})", R"({"sdk":{"adCountdownSeconds":60.5}})",
          R"({"sdk":{"interstitialIntervalSeconds":86400}})", R"({"sdk":{"places":{"ad_rewarded_skip":1}}})",
          R"({"sdk":{"supportUrl":7}})", R"({"sdk":{"supportUrl":"file:///etc/passwd"}})",
          R"({"sdk":{"supportUrl":"ftp://help.test/"}})"})
        EXPECT_THROW(LocalSdkSettings::FromJson(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
}

// The support page opens the configured address through the URL opener, never anything else, and
// says so in the log when it cannot.
TEST_P(LocalSdkTest, SupportPageOpensTheConfiguredAddressOnly) {
    // Collects the log lines of whatever level while the support page is asked for; the earlier
    // sink is kept to be put back afterwards.
    std::vector<std::string> lines;
    Engine::Log::Sink previous = Engine::Log::SetSink(
        [&](Engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
    Services::RecordingUrlOpener opener;
    {
        // Default settings hold no support address. The request then ends in a single log line
        // that names the setting to fill in, although an opener is present.
        auto sdk = MakeSdk();
        sdk->SetUrlOpener(&opener);
        sdk->OpenSupportPage("");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("sdk.supportUrl"), std::string::npos) << lines[0];
    }
    LocalSdkSettings settings = LocalSdkSettings::FromJson(
        nlohmann::json::parse(R"({"sdk":{"supportUrl":"https://help.test/mergeway"}})"));
    auto sdk = MakeSdk(settings);
    sdk->OpenSupportPage("");  // no opener yet (a headless run): only the log
    // Covers both requests so far: the first had an opener but no address, the second an address
    // but no opener.
    EXPECT_TRUE(opener.opened.empty());
    sdk->SetUrlOpener(&opener);
    sdk->Start({kKey});
    sdk->OpenSupportPage("");
    Engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://help.test/mergeway"});
    // Three requests leave one row, that of the request made after the start with both an address
    // and an opener.
    EXPECT_EQ(Events(), std::vector<std::string>{"supportPage"});
}

TEST(LocalSdkSettingsTest, TheShippedSettingsCarryAValidKey) {
    // Loads the real settings.json from the folder the build passes in MERGEWAY_ASSETS_DIR, so a
    // malformed key in the shipped file fails here.
    const LocalSdkSettings shipped =
        LocalSdkSettings::Load(std::filesystem::path(MERGEWAY_ASSETS_DIR) / "settings.json");
    EXPECT_TRUE(LocalBrevokSdk::IsValidApplicationKey(shipped.applicationKey));
}

TEST_P(LocalSdkTest, ApplicationKeyMustBeSevenLowercaseLetters) {
    // In turn: no letters, six, eight, then seven characters with a capital, a digit and a space
    // among them.
    for (const char* bad : {"", "abcdef", "abcdefgh", "Abcdefg", "abc1efg", "abc efg"})
        EXPECT_FALSE(LocalBrevokSdk::IsValidApplicationKey(bad)) << bad;
    EXPECT_TRUE(LocalBrevokSdk::IsValidApplicationKey(kKey));
}

// A settings file with a bad key, or none: the start ends at once (the loading screen goes on to the
// game) in the fallback the warning names: no advertisements and no analytics.
TEST_P(LocalSdkTest, ABadOrMissingKeyEndsTheStartWithoutAdvertisementsOrAnalytics) {
    // All of these parse without an exception. A null key or a null sdk member counts as missing,
    // unlike a key of the wrong type such as 7, which FromJson refuses.
    for (const char* file :
         {R"({"sdk":{"applicationKey":"abcdef"}})", R"({"sdk":{"applicationKey":"abcdefgh"}})",
          R"({"sdk":{"applicationKey":""}})", R"({"sdk":{"applicationKey":"Abcdefg"}})",
          R"({"sdk":{"applicationKey":"abc efg"}})", R"({"sdk":{"applicationKey":null}})",
          R"({"sdk":{"dataProtection":"applies"}})", R"({"sdk":{}})", R"({"sdk":null})", R"({})"}) {
        SCOPED_TRACE(file);
        const LocalSdkSettings settings = LocalSdkSettings::FromJson(nlohmann::json::parse(file));
        auto sdk = MakeSdk(settings);
        std::vector<std::string> warnings;
        const Engine::Log::Sink previous =
            Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view text) {
                // Only warnings are kept, so messages of other levels do not disturb the count of
                // exactly one below.
                if (level == Engine::LogLevel::Warning)
                    warnings.emplace_back(text);
            });
        BrevokApp::Init(*sdk, settings);
        // Put back before the first check: a failing ASSERT leaves the test at once, and the sink
        // refers to the local list of warnings.
        Engine::Log::SetSink(previous);
        // Progress and IsInitialized part ways here: progress reaches 1 because there is nothing
        // left to wait for, although the SDK did not come up.
        EXPECT_EQ(sdk->Progress(), 1.0f) << "the loading screen would wait for ever";
        EXPECT_FALSE(sdk->IsInitialized());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("no advertisements and no analytics"), std::string::npos) << warnings[0];
        EXPECT_FALSE(sdk->IsRewardedAvailable(BrevokApp::AD_REWARDED_SKIP));
        EXPECT_FALSE(sdk->IsInterstitialAvailable(BrevokApp::AD_INTERSTITIAL_AFTERWIN, 0));
        // A report made in this state is dropped without an error, so game code may report without
        // asking first whether the SDK is running.
        sdk->ReportLevelStarted("DefaultLevel", 1, 0, "Default Level_001");
        EXPECT_TRUE(Rows().empty());
    }
}

TEST_P(LocalSdkTest, ReportsBecomeRowsCarryingTheLevelOfTheLastLevelReport) {
    auto sdk = MakeSdk();
    EXPECT_EQ(sdk->Progress(), 0.0f);
    // The SDK above was built from default settings; the key it starts with comes from the
    // settings handed to Init.
    LocalSdkSettings settings;
    settings.applicationKey = kKey;
    BrevokApp::Init(*sdk, settings);
    EXPECT_EQ(sdk->Progress(), 1.0f);

    sdk->ReportLevelStarted("BonusLevel", 7, 0, "Default Pack_Nebula / Level_001");
    // Stage reports pass a tag and a stage but no level number. The SDK adds the level of the
    // latest level report, so this row gets stage 1 and level 7.
    sdk->ReportStageStarted("BonusLevel", 1);
    sdk->ReportStageCompleted("BonusLevel", 1, 0);
    sdk->ReportLevelRestarted("BonusLevel", 7, "Default Pack_Nebula / Level_001");
    sdk->ReportRewardedOffer(BrevokApp::AD_REWARDED_BONUS_LEVEL, "Nebula");
    sdk->ReportLevelCompleted("BonusLevel", 7, 0, "Default Pack_Nebula / Level_001");
    sdk->CustomRateAppPopup(4);

    const std::vector<AnalyticsRow> rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    // A level report has no stage, and its score of 0 is stored as a value, not as absent.
    EXPECT_EQ(rows[0], (AnalyticsRow{"2026-01-01T00:00:00.000Z", "levelStarted", "BonusLevel", 7,
                                     std::nullopt, 0, "Default Pack_Nebula / Level_001", ""}));
    EXPECT_EQ(rows[1].stage, 1);
    EXPECT_EQ(rows[1].level, 7);
    // For an offer, the place and the name of what was offered go into separate columns.
    EXPECT_EQ(rows[4].place, BrevokApp::AD_REWARDED_BONUS_LEVEL);
    EXPECT_EQ(rows[4].info, "Nebula");
    EXPECT_EQ(rows[6].event, "rateApp");
    // The number given to CustomRateAppPopup is stored in the score column.
    EXPECT_EQ(rows[6].score, 4);
}

TEST_P(LocalSdkTest, RevokedConsentStopsRowsAndIsKept) {
    LocalSdkSettings settings;
    settings.applicationKey = kKey;
    {
        // The first SDK is gone before the second one is made on the same store, so the refusal
        // must have been stored to reach it.
        auto sdk = MakeSdk(settings);
        sdk->Start({kKey});
        sdk->ReportLevelStarted("DefaultLevel", 1, 0, "");
        sdk->RevokeConsent();
        sdk->ReportLevelCompleted("DefaultLevel", 1, 0, "");
    }
    auto next = MakeSdk(settings);
    next->Start({kKey});
    next->ReportLevelStarted("DefaultLevel", 2, 0, "");
    // Only the report made before the revocation is left. Both the completion after it and the
    // start reported by the second SDK are missing, although that SDK was started with a valid
    // key.
    EXPECT_EQ(Events(), std::vector<std::string>{"levelStarted"});
}

TEST_P(LocalSdkTest, RewardedAnswersWhetherTheCountdownRanOut) {
    LocalSdkSettings settings;
    settings.adCountdownSeconds = 5;
    auto sdk = MakeSdk(settings);
    sdk->Start({kKey});
    std::vector<bool> answers;
    // Gathers the answers in order, so the test sees both their values and how often the callback
    // ran.
    auto record = [&answers](bool watched) { answers.push_back(watched); };

    sdk->ShowRewarded(BrevokApp::AD_REWARDED_SKIP, record);
    ASSERT_TRUE(sdk->Showing());
    EXPECT_EQ(sdk->Showing()->kind, LocalBrevokSdk::AdKind::Rewarded);
    // One advertisement at a time.
    EXPECT_FALSE(sdk->IsRewardedAvailable(BrevokApp::AD_REWARDED_BONUS_LEVEL));
    // 4.9 of the 5 seconds have passed, which leaves 0.1. The comparison allows for rounding in
    // the floating-point clock.
    now += 4.9;
    EXPECT_NEAR(sdk->Remaining(), 0.1, 1e-9);
    sdk->CloseAd();
    EXPECT_FALSE(sdk->Showing());

    sdk->ShowRewarded(BrevokApp::AD_REWARDED_SKIP, record);
    // Exactly the full countdown: it counts as over on reaching 5 seconds, not only after them.
    now += 5;
    EXPECT_TRUE(sdk->IsCountdownOver());
    sdk->CloseAd();
    sdk->CloseAd();  // nothing on screen: nothing happens
    // Each advertisement answered once: false for the one closed at 4.9 seconds, true for the one
    // that ran out. The extra CloseAd added no third answer.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    const std::vector<AnalyticsRow> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The info text records how the advertisement ended. The summary relies on it to tell a
    // watched one from one closed early.
    EXPECT_EQ(rows[0].info, "rewarded closed early");
    EXPECT_EQ(rows[1].info, "rewarded watched");
    EXPECT_EQ(rows[1].place, BrevokApp::AD_REWARDED_SKIP);
}

TEST_P(LocalSdkTest, UnavailablePlacesAnswerAtOnce) {
    LocalSdkSettings settings;
    settings.places = {{std::string(BrevokApp::AD_REWARDED_SKIP), false}};
    auto sdk = MakeSdk(settings);
    sdk->Start({kKey});
    std::vector<bool> answers;
    // The callback runs before ShowRewarded returns, with false, so a caller waiting for the
    // answer is not left hanging when nothing can be shown.
    sdk->ShowRewarded(BrevokApp::AD_REWARDED_SKIP, [&answers](bool watched) { answers.push_back(watched); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(sdk->Showing());

    LocalSdkSettings noAds;
    // This switch overrides the places: none of them offers a rewarded advertisement or an
    // interstitial, even with a valid key and no places list.
    noAds.noAds = true;
    auto quiet = MakeSdk(noAds);
    quiet->Start({kKey});
    for (std::string_view place :
         {BrevokApp::AD_INTERSTITIAL_AFTERWIN, BrevokApp::AD_INTERSTITIAL_AFTERRESTART,
          BrevokApp::AD_REWARDED_SKIP, BrevokApp::AD_REWARDED_BONUS_LEVEL}) {
        EXPECT_FALSE(quiet->IsRewardedAvailable(place));
        EXPECT_FALSE(quiet->IsInterstitialAvailable(place, 0));
    }
}

TEST_P(LocalSdkTest, InterstitialsKeepTheirLeastInterval) {
    LocalSdkSettings settings;
    settings.interstitialIntervalSeconds = 30;
    auto sdk = MakeSdk(settings);
    sdk->Start({kKey});
    int closed = 0;
    const std::string_view place = BrevokApp::AD_INTERSTITIAL_AFTERWIN;
    ASSERT_TRUE(sdk->IsInterstitialAvailable(place, 0));
    // Shown at second 100 of the test's clock; the 30 seconds are measured from here.
    sdk->ShowInterstitial(
        place, [&closed] { ++closed; }, 0);
    ASSERT_TRUE(sdk->Showing());
    now += 1;
    sdk->CloseAd();  // an interstitial may be closed at any time
    EXPECT_EQ(closed, 1);

    now += 28.9;  // 29.9 s after the first one started
    EXPECT_FALSE(sdk->IsInterstitialAvailable(place, 0));
    // Asking in spite of the refusal shows nothing. The callback is empty, so this call has to
    // manage without one.
    sdk->ShowInterstitial(place, {}, 0);
    EXPECT_FALSE(sdk->Showing());
    // The clock is at 130: 30 seconds after the first one was shown but only 29 after it was
    // closed at 101. The interval therefore runs from the showing, and its last moment already
    // counts as free.
    now += 0.1;
    EXPECT_TRUE(sdk->IsInterstitialAvailable(place, 0));
    sdk->ShowInterstitial(place, {}, 0);
    EXPECT_TRUE(sdk->Showing());
}

TEST(AnalyticsSummaryTest, CountsPerTagAndLevel) {
    // Builds a row without stage and score, which the summary's counts do not need.
    auto row = [](std::string event, std::string tag, int level, std::string info = "",
                  std::string place = "") {
        return AnalyticsRow{"t",          std::move(event), std::move(tag),  level,
                            std::nullopt, std::nullopt,     std::move(info), std::move(place)};
    };
    const std::string skip(BrevokApp::AD_REWARDED_SKIP);
    // For DefaultLevel 5 this makes two starts, one completion, one restart, one interstitial and
    // one skip: of the two rewarded rows only the watched one counts. The completed stage goes
    // into none of the columns.
    const std::vector<AnalyticsRow> rows = {
        row("levelStarted", "DefaultLevel", 5),
        row("adShown", "DefaultLevel", 5, "interstitial", "ad_interstitial_afterWin"),
        row("levelRestarted", "DefaultLevel", 5),
        row("adShown", "DefaultLevel", 5, "rewarded closed early", skip),
        row("adShown", "DefaultLevel", 5, "rewarded watched", skip),
        row("stageCompleted", "DefaultLevel", 5),
        row("levelCompleted", "DefaultLevel", 5),
        row("levelStarted", "BonusLevel", 6),
        row("levelStarted", "DefaultLevel", 5),  // the same level again (a later run)
    };
    const std::vector<Services::AnalyticsSummaryLine> lines = Services::SummarizeAnalytics(rows);
    ASSERT_EQ(lines.size(), 2u);
    // After tag and level the numbers are starts, completions, restarts, skips and interstitials,
    // in the order of the table's header.
    EXPECT_EQ(lines[0], (Services::AnalyticsSummaryLine{"DefaultLevel", 5, 2, 1, 1, 1, 1}));
    // The same kind of event under another tag and level gets a line of its own, with zeros where
    // nothing happened.
    EXPECT_EQ(lines[1], (Services::AnalyticsSummaryLine{"BonusLevel", 6, 1, 0, 0, 0, 0}));

    std::ostringstream table;
    Services::PrintAnalyticsSummary(lines, table);
    std::istringstream in(table.str());
    std::vector<std::vector<std::string>> cells;
    // Splits each printed line at white space, so the test checks the words and their order but
    // leaves the padding of the columns free.
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        cells.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    // The header and one line for each of the two levels; this has to hold before the cells are
    // indexed.
    ASSERT_EQ(cells.size(), 3u) << table.str();
    EXPECT_EQ(cells[0], (std::vector<std::string>{"tag", "level", "starts", "completions", "restarts",
                                                  "skips", "interstitials"}));
    EXPECT_EQ(cells[1], (std::vector<std::string>{"DefaultLevel", "5", "2", "1", "1", "1", "1"}));
}

}  // namespace
