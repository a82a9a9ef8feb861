#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/WebClient.h"

#include "WebClientCases.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilEnded.h"

namespace Engine::Net {
namespace {

using Engine::Testing::RunUntilEnded;

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        http.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1].str());
            // A 204 has no body: one would be read as the start of the next answer on the connection.
            if (res.status != 204)
                res.set_content("an answer", "text/plain");
        });
        http.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server.Start();
    }

    WebResponse Fetch(WebRequest request, CancellationToken ct = {}) {
        Task<WebResponse> task = client.Get(std::move(request), ct);
        EXPECT_TRUE(RunUntilEnded(platform, task));
        return task.Result();
    }

    TestSupport::LoopbackServer server;
    HeadlessPlatform platform;
    WebClient client;
};

TEST_F(WebClientTest, EndsWithTheServersStatusAndBody) {
    struct Case {
        std::string path;
        WebResult result;
        long status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/ok", WebResult::Success, 200, "hello"},
        {"/moved", WebResult::Success, 200, "hello"},
        {"/missing", WebResult::ProtocolError, 404, "no such page"},
        {"/error", WebResult::ProtocolError, 500, ""},
        {"/nothing-here", WebResult::ProtocolError, 404, ""},
        // A redirect may not leave http and https.
        {"/to-file", WebResult::DataProcessingError, 302, ""},
    };
    // All at once: each request is driven by the same frames.
    std::vector<Task<WebResponse>> tasks;
    for (const Case& c : cases)
        tasks.push_back(client.Get({.url = server.Url(c.path), .timeoutSeconds = 30}));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_TRUE(RunUntilEnded(platform, tasks[i]));
        const WebResponse& response = tasks[i].Result();
        EXPECT_EQ(response.result, cases[i].result) << response.error;
        EXPECT_EQ(response.status, cases[i].status);
        if (!cases[i].body.empty()) {
            EXPECT_EQ(response.body, cases[i].body);
        }
        EXPECT_EQ(response.Succeeded(), response.error.empty());
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

// The statuses of the table both clients run: a 400 or more is a failure with its status named.
TEST_F(WebClientTest, StatusesOfFourHundredOrMoreFail) {
    for (const Testing::StatusCase& c : Testing::kStatusCases) {
        SCOPED_TRACE(c.status);
        const WebResponse response =
            Fetch({.url = server.Url("/status/" + std::to_string(c.status)), .timeoutSeconds = 30});
        EXPECT_EQ(response.Succeeded(), c.succeeds) << response.error;
        EXPECT_EQ(response.result, c.succeeds ? WebResult::Success : WebResult::ProtocolError);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.error, c.succeeds ? "" : "HTTP status " + std::to_string(c.status));
    }
}

TEST_F(WebClientTest, BodyIsDroppedOrLimitedAsAsked) {
    const WebResponse dropped = Fetch({.url = server.Url("/ok"), .keepBody = false});
    EXPECT_EQ(dropped.result, WebResult::Success);
    EXPECT_EQ(dropped.status, 200);
    EXPECT_EQ(dropped.body, "");

    const WebResponse dropped404 = Fetch({.url = server.Url("/missing"), .keepBody = false});
    EXPECT_EQ(dropped404.result, WebResult::ProtocolError);

    const WebResponse tooLarge = Fetch({.url = server.Url("/ok"), .maxBodyBytes = 4});
    EXPECT_EQ(tooLarge.result, WebResult::DataProcessingError);
    EXPECT_NE(tooLarge.error.find("larger than 4 bytes"), std::string::npos) << tooLarge.error;
}

TEST_F(WebClientTest, RefusedConnectionFailsBeforeItsTimeOut) {
    // Were the refusal not seen at once, the long time-out would end the request instead.
    const std::string url = "http://127.0.0.1:" + std::to_string(TestSupport::RefusedPort()) + "/";
    const WebResponse response = Fetch({.url = url, .timeoutSeconds = 50});
    EXPECT_EQ(response.result, WebResult::ConnectionError) << WebResultName(response.result);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(WebClientTest, ServerThatNeverAnswersHitsTheTimeOut) {
    TestSupport::SilentListener silent;
    const WebResponse response = Fetch({.url = silent.Url("/"), .timeoutSeconds = 0.3});
    EXPECT_EQ(response.result, WebResult::TimedOut) << response.error;
    EXPECT_THROW(response.EnsureSuccess(silent.Url("/")), WebRequestError);
}

TEST_F(WebClientTest, CancellingInFlightEndsWithCancellationAndDropsTheTransfer) {
    TestSupport::SilentListener silent;
    CancellationSource cts;
    Task<WebResponse> task = client.Get({.url = silent.Url("/")}, cts.Token());
    platform.StepFrames(3);
    ASSERT_FALSE(task.IsCompleted());
    EXPECT_EQ(client.InFlight(), 1u);
    cts.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(client.InFlight(), 0u);

    // A token already cancelled never starts a transfer.
    Task<WebResponse> late = client.Get({.url = server.Url("/ok")}, cts.Token());
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(WebClientTest, TransferOutlivingItsClientIsFreedWithItsTask) {
    TestSupport::SilentListener silent;
    auto shortLived = std::make_unique<WebClient>();
    Task<WebResponse> task = shortLived->Get({.url = silent.Url("/")});
    platform.StepFrames(2);
    shortLived.reset();
    platform.StepFrames(2);
    EXPECT_FALSE(task.IsCompleted());
}  // the task's frame frees the transfer here; the sanitizer run checks it

TEST(WebRequestAddresses, OnlyHttpAndHttpsAreFetched) {
    HeadlessPlatform platform;
    WebClient client;
    for (const std::string url : Testing::kRefusedUrls) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(IsHttpUrl(url));
        EXPECT_THROW((void)client.Get({.url = url}), std::invalid_argument);
    }
    for (const std::string url : {"http://127.0.0.1/", "HTTPS://example.org/a?b=c"})
        EXPECT_TRUE(IsHttpUrl(url)) << url;
}

TEST(WebRequestAddresses, LoggedAddressLosesQueryAndUserInformation) {
    EXPECT_EQ(DescribeUrl("https://example.org/config?key=secret#top"), "https://example.org/config");
    EXPECT_EQ(DescribeUrl("http://user:pass@example.org/a"), "http://example.org/a");
    EXPECT_EQ(DescribeUrl("http://example.org/a@b"), "http://example.org/a@b");
    WebResponse failed;
    failed.result = WebResult::ProtocolError;
    failed.status = 403;
    failed.error = "HTTP status 403";
    try {
        failed.EnsureSuccess("http://example.org/c?token=abc");
        FAIL() << "no error";
    } catch (const WebRequestError& error) {
        EXPECT_EQ(std::string(error.what()), "http://example.org/c: HTTP status 403");
        EXPECT_EQ(error.Result(), WebResult::ProtocolError);
        EXPECT_EQ(error.Status(), 403);
    }
}

}  // namespace
}  // namespace Engine::Net
