/*
 * Runs the internet probe against a local HTTP server and checks how network settings are read
 * from JSON. The fixture registers one path per kind of answer before the server starts, builds a
 * helper with the probe address under test, and steps the headless platform until the probe's task
 * has ended. The settings tests need no server: they pass parsed JSON to NetworkSettings::FromJson
 * and look at the defaults, the limits and the member named in each refusal.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/HeadlessPlatform.h"

#include "game/services/NetworkHelper.h"

#include "support/LoopbackServer.h"
#include "support/RunUntilEnded.h"

namespace Services {
namespace {

using Engine::Testing::RunUntilEnded;

class NetworkHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("up", "text/plain");
        });
        // A success without a body: the probe must go by the status, not by the content.
        http.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        http.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Start();
    }

    NetworkHelper Helper(std::string url, double timeout = 30) {
        NetworkSettings settings;
        settings.probeUrl = std::move(url);
        settings.probeTimeoutSeconds = timeout;
        return NetworkHelper(client, settings);
    }

    // Taking the helper by value keeps it alive until the return, so it outlasts the task it
    // started. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    bool Check(NetworkHelper helper) {
        Engine::Task<bool> task = helper.IsInternetReachable();
        EXPECT_TRUE(RunUntilEnded(platform, task));
        return task.Result();
    }

    // Members are destroyed in reverse order: the client goes first and the server last, so the
    // server outlives the client that talks to it.
    TestSupport::LoopbackServer server;
    Engine::HeadlessPlatform platform;
    Engine::Net::WebClient client;
};

TEST_F(NetworkHelperTest, ReachableOnlyWhenTheProbeAnswersWithoutAnErrorStatus) {
    // Must stay alive through the loop, since the last case probes its address and has only the
    // 0.3-second time-out to end it.
    const TestSupport::SilentListener silent;
    struct Case {
        std::string url;
        double timeout;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {server.Url("/ok"), 30, true},
        {server.Url("/empty"), 30, true},
        {server.Url("/missing"), 30, false},
        {server.Url("/error"), 30, false},
        // Refused at once: the long time-out is never reached.
        {"http://127.0.0.1:" + std::to_string(TestSupport::RefusedPort()) + "/", 50, false},
        {silent.Url("/"), 0.3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(Helper(c.url, c.timeout)), c.reachable) << c.url;
}

TEST_F(NetworkHelperTest, CancellingInFlightEndsWithCancellationNotFalse) {
    const TestSupport::SilentListener silent;
    // The default time-out of 30 seconds is far longer than the three frames stepped below, so
    // only the cancellation can end this probe.
    NetworkHelper helper = Helper(silent.Url("/"));
    Engine::CancellationSource cts;
    Engine::Task<bool> task = helper.IsInternetReachable(cts.Token());
    platform.StepFrames(3);
    // Stops the test here if the probe has already ended, since cancelling a finished task would
    // prove nothing.
    ASSERT_FALSE(task.IsCompleted());
    cts.Cancel();
    // No frame is stepped after Cancel: the task must be cancelled, and the request gone from the
    // client, by the time Cancel returns.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(NetworkSettings, ReadsTheNetworkMemberWithItsDefaults) {
    const NetworkSettings defaults = NetworkSettings::FromJson(nlohmann::json::object());
    // Only the scheme is pinned, so the default address can change without breaking this test.
    EXPECT_TRUE(defaults.probeUrl.starts_with("http://"));
    EXPECT_EQ(defaults.probeTimeoutSeconds, 10);
    EXPECT_EQ(defaults.remoteConfigUrl, "");
    EXPECT_EQ(defaults.remoteConfigTimeoutSeconds, 3);

    const NetworkSettings read = NetworkSettings::FromJson(nlohmann::json::parse(
        R"({"network":{"probeUrl":"https://probe.test/","probeTimeoutSeconds":2.5,
            "remoteConfigUrl":"http://127.0.0.1:8080/config.json","remoteConfigTimeoutSeconds":1}})"));
    EXPECT_EQ(read.probeUrl, "https://probe.test/");
    EXPECT_EQ(read.probeTimeoutSeconds, 2.5);
    EXPECT_EQ(read.remoteConfigUrl, "http://127.0.0.1:8080/config.json");
    EXPECT_EQ(read.remoteConfigTimeoutSeconds, 1);
    // Both limits are inclusive: 60 and 30 are accepted here, while 60.5 and 30.5 are refused in
    // the next test.
    const NetworkSettings atTheLimits = NetworkSettings::FromJson(
        nlohmann::json::parse(R"({"network":{"probeTimeoutSeconds":60,"remoteConfigTimeoutSeconds":30}})"));
    EXPECT_EQ(atTheLimits.probeTimeoutSeconds, 60);
    EXPECT_EQ(atTheLimits.remoteConfigTimeoutSeconds, 30);
}

TEST(NetworkSettings, RefusesBadMembersNamingThem) {
    // Each pair holds a JSON text and a part the error message must contain, mostly the full path
    // of the member; the 30.5 case pins the wording of the limit and the refused value instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"network":[]})", "network:"},
        {R"({"network":{"probeUrl":""}})", "network.probeUrl"},
        {R"({"network":{"probeUrl":"file:///etc/hosts"}})", "network.probeUrl"},
        {R"({"network":{"remoteConfigUrl":"ftp://host/x"}})", "network.remoteConfigUrl"},
        {R"({"network":{"remoteConfigUrl":3}})", "network.remoteConfigUrl"},
        {R"({"network":{"probeTimeoutSeconds":0}})", "network.probeTimeoutSeconds"},
        {R"({"network":{"remoteConfigTimeoutSeconds":"3"}})", "network.remoteConfigTimeoutSeconds"},
        // Past the ranges: a start-up that waits a day, a check that never gives up.
        {R"({"network":{"remoteConfigTimeoutSeconds":100000}})", "network.remoteConfigTimeoutSeconds"},
        {R"({"network":{"remoteConfigTimeoutSeconds":30.5}})", "at most 30 seconds, not 30.5"},
        {R"({"network":{"probeTimeoutSeconds":60.5}})", "network.probeTimeoutSeconds"},
        {R"({"network":{"probeTimeoutSeconds":-1e308}})", "network.probeTimeoutSeconds"},
    };
    // A text that is accepted is recorded as a failure and the loop goes on. An exception of
    // another type is not caught here, so it fails the test and skips the remaining cases.
    for (const auto& [text, member] : cases) {
        try {
            NetworkSettings::FromJson(nlohmann::json::parse(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(member), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace Services
