/*
 * Plays the remote configuration fetch against a local server and checks which source ends up in
 * force: the served answer, the last good copy in the store, or the configuration the caller
 * passes in. Each Fetch runs one task to its end with the fixture's client and store, so a second
 * Fetch in the same test acts as the next start. Log lines are collected through a replaced sink,
 * and the tests read from them why a source was passed over.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/MemoryStore.h"

#include "game/installers/RemoteConfigApplier.h"
#include "game/services/RemoteConfigFetch.h"

#include "support/LoopbackServer.h"
#include "support/RunUntilEnded.h"

namespace Services {
namespace {

using Engine::Testing::RunUntilEnded;

// Covers both accepted forms of a member: settings is a string that holds JSON,
// levelAnimationsConfig is a plain object. Both must come out as text, the object as
// {"timePerCell":0.1}.
const std::string kServed =
    R"({"settings":"{\"allowSkip\":true}","levelAnimationsConfig":{"timePerCell":0.1}})";

class RemoteConfigFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kServed, "application/json");
        });
        // Answered with a success status, as a captive portal does, so the refusal has to come
        // from the body.
        http.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>sign in to the hotel wifi</html>", "text/html");
        });
        http.Get("/wrong-member", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"settings":[1,2]})", "application/json");
        });
        // The form is right, but the readers refuse the texts: one is not JSON, one is cut short.
        http.Get("/broken-texts", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"settings":"allowSkip: yes","levelsConfig":"{\"specialLevelIn\":{\"x\":1,"})",
                            "application/json");
        });
        // One text refused (a member of the wrong type), one accepted.
        http.Get("/half-broken", [](const httplib::Request&, httplib::Response& res) {
            // The rewarded text is nested twice: unescaped once it is an object with a Json
            // member, and that member is itself a text holding {"list":7}. The outer layer is
            // valid JSON, so only a reader that opens the inner text can refuse it.
            res.set_content(
                R"({"settings":"{\"showPopUp\":false}","rewardedConfig":"{\"Json\":\"{\\\"list\\\":7}\"}"})",
                "application/json");
        });
        server.Start();
        // The sink captures this fixture and writes to logLines, so the previous one is kept for
        // TearDown to put back before the members are destroyed.
        _previousSink = Engine::Log::SetSink(
            [this](Engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { Engine::Log::SetSink(std::move(_previousSink)); }

    // IgnoredTexts is handed in as the check that names the texts the readers would refuse;
    // without it the fetch could judge only the form of an answer. The default file is an empty
    // configuration, which stands for having none.
    BrevokGameConfig Fetch(const std::string& url, BrevokGameConfig file = {}, double timeout = 30) {
        NetworkSettings settings;
        settings.remoteConfigUrl = url;
        settings.remoteConfigTimeoutSeconds = timeout;
        Engine::Task<BrevokGameConfig> task = RemoteConfigFetch::Run(
            client, settings, store, std::move(file), &Installers::RemoteConfigApplier::IgnoredTexts);
        EXPECT_TRUE(RunUntilEnded(platform, task));
        return task.Result();
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    TestSupport::LoopbackServer server;
    Engine::HeadlessPlatform platform;
    Engine::Net::WebClient client;
    Engine::MemoryStore store;
    std::vector<std::string> logLines;

private:
    Engine::Log::Sink _previousSink;
};

// Uses a member the served configuration lacks, so a result shows at once which source it came
// from.
BrevokGameConfig FileConfig() {
    BrevokGameConfig file;
    file.settings = R"({"showPopUp":true})";
    return file;
}

TEST_F(RemoteConfigFetchTest, ServedConfigurationAppliesAndIsKeptForTheNextStart) {
    // The query carries a marker word that the loop at the end looks for in the log.
    const BrevokGameConfig config = Fetch(server.Url("/config.json?key=secret"), FileConfig());
    // The served text replaces the file's text as a whole: showPopUp is gone, not merged in.
    EXPECT_EQ(config.settings, R"({"allowSkip":true})");
    EXPECT_EQ(config.levelAnimationsConfig, R"({"timePerCell":0.1})");
    EXPECT_EQ(config.levelsConfig, "");
    std::string error;
    // Reads the copy back with the fetch's own parser, so the test depends on the fields and not
    // on how the stored text is laid out.
    const auto kept = RemoteConfigFetch::TryParse(store.GetString(RemoteConfigFetch::kLastGoodKey), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->settings, config.settings);
    EXPECT_EQ(kept->levelAnimationsConfig, config.levelAnimationsConfig);
    // A query can hold a key, so no logged line may repeat it, on a successful fetch either.
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(RemoteConfigFetchTest, BadAnswerOrNoServerFallsBackWithALogLine) {
    // Never answers, so its case below ends by the time-out of 0.5 seconds, once for each of the
    // two fetches.
    const TestSupport::SilentListener silent;
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestSupport::RefusedPort()) + "/c.json";
    struct Case {
        std::string url;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {server.Url("/garbage"), "not a remote configuration"},
        {server.Url("/wrong-member"), "neither a JSON text nor an object"},
        {server.Url("/absent.json"), "HTTP status 404"},
        {refused, "remote configuration from"},
        {silent.Url("/config.json"), "remote configuration from"},
    };
    for (const Case& c : cases) {
        // Names the address in every failure below, which would otherwise not tell the cases
        // apart.
        SCOPED_TRACE(c.url);
        // No copy kept yet: the file applies.
        store.DeleteKey(RemoteConfigFetch::kLastGoodKey);
        logLines.clear();
        EXPECT_EQ(Fetch(c.url, FileConfig(), 0.5).settings, FileConfig().settings);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("the remote-config file applies"));
        // A failed fetch must not store the file's configuration as if it had been served.
        EXPECT_EQ(store.GetString(RemoteConfigFetch::kLastGoodKey), "");

        // Nothing at all: nothing applies.
        logLines.clear();
        EXPECT_EQ(Fetch(c.url, {}, 0.5).settings, "");
        EXPECT_TRUE(Logged("no remote configuration applies"));
    }
}

TEST_F(RemoteConfigFetchTest, LastGoodCopyOutranksTheFileUntilItIsDamaged) {
    // Fills the store with a good copy; the result itself is not needed.
    Fetch(server.Url("/config.json"));
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestSupport::RefusedPort()) + "/";

    logLines.clear();
    EXPECT_EQ(Fetch(refused, FileConfig()).settings, R"({"allowSkip":true})");
    EXPECT_TRUE(Logged("the last good copy applies"));
    // A bad answer keeps the good copy in the store.
    Fetch(server.Url("/garbage"), FileConfig());
    // The garbage answer came between the two refused fetches, so this shows that it neither
    // replaced nor erased the copy.
    EXPECT_EQ(Fetch(refused, FileConfig()).settings, R"({"allowSkip":true})");

    // A copy cut short cannot be parsed, so the choice moves on to the file, and the log says why
    // the copy was passed over.
    store.SetString(RemoteConfigFetch::kLastGoodKey, "{broken");
    logLines.clear();
    EXPECT_EQ(Fetch(refused, FileConfig()).settings, FileConfig().settings);
    EXPECT_TRUE(Logged("stored copy of the remote configuration is unusable"));
}

TEST_F(RemoteConfigFetchTest, AnswersWithIgnoredTextsAreNeverKeptAsTheLastGoodCopy) {
    Fetch(server.Url("/config.json"));
    const std::string good = store.GetString(RemoteConfigFetch::kLastGoodKey);
    // An empty text here would let the later comparisons with it pass although nothing was ever
    // stored.
    ASSERT_NE(good, "");

    // Every text ignored: a failed fetch, the last good copy applies, and the log names each text.
    logLines.clear();
    BrevokGameConfig config = Fetch(server.Url("/broken-texts"), FileConfig());
    EXPECT_EQ(config.settings, R"({"allowSkip":true})");
    EXPECT_TRUE(Logged("every text of the answer was ignored: settings (not valid JSON"));
    EXPECT_TRUE(Logged("; levelsConfig (not valid JSON"));
    EXPECT_TRUE(Logged("the last good copy applies"));
    // The leading space and the last letter matter: the fallback line says "applies", and only a
    // line about an answer being used would match.
    EXPECT_FALSE(Logged(" applied"));
    EXPECT_EQ(store.GetString(RemoteConfigFetch::kLastGoodKey), good);

    // Some ignored: the accepted text applies for this run only, the ignored one is left out.
    logLines.clear();
    config = Fetch(server.Url("/half-broken"), FileConfig());
    // The value false comes from the answer; the file says true and the stored copy has no
    // showPopUp.
    EXPECT_EQ(config.settings, R"({"showPopUp":false})");
    EXPECT_EQ(config.rewardedConfig, "");
    EXPECT_TRUE(
        Logged("applied without the texts ignored, and not kept for the next start: rewardedConfig (Json"));
    // A partly refused answer must not displace a complete one, or the next start without a server
    // would lose the texts left out.
    EXPECT_EQ(store.GetString(RemoteConfigFetch::kLastGoodKey), good);

    // Without a copy kept, an answer of ignored texts leaves the file's configuration in force.
    store.DeleteKey(RemoteConfigFetch::kLastGoodKey);
    EXPECT_EQ(Fetch(server.Url("/broken-texts"), FileConfig()).settings, FileConfig().settings);
    EXPECT_EQ(store.GetString(RemoteConfigFetch::kLastGoodKey), "");
}

// An empty address, the default of the settings, turns the fetch off: the file's configuration
// comes back with no request left in flight and no log line, since nothing has failed.
TEST_F(RemoteConfigFetchTest, WithoutAnAddressNothingIsFetched) {
    EXPECT_EQ(Fetch("", FileConfig()).settings, FileConfig().settings);
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(client.InFlight(), 0u);
}

}  // namespace
}  // namespace Services
