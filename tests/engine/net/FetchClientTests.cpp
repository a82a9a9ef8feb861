// The web build's request client over a fake fetch that ends each request when the test says so, on the
// headless frame loop: how endings map to results, the time-out on the loop's real time, cancellation,
// and the requests it leaves behind.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/FetchClient.h"
#include "engine/platform/HeadlessPlatform.h"

#include "WebClientCases.h"

namespace Engine::Net {
namespace {

class FakeFetch final : public IFetchTransport {
public:
    struct Request {
        std::string url;
        bool keepBody = true;
        size_t maxBodyBytes = 0;
        std::optional<FetchEnding> ending;  // given back at the next poll
        bool aborted = false;
        bool taken = false;
    };

    int Start(const std::string& url, bool keepBody, size_t maxBodyBytes) override {
        const int id = static_cast<int>(requests.size()) + 1;
        requests[id] = Request{url, keepBody, maxBodyBytes, std::nullopt, false, false};
        return id;
    }
    std::optional<FetchEnding> Poll(int id) override {
        Request& request = requests.at(id);
        EXPECT_FALSE(request.aborted || request.taken) << "polled a spent request " << id;
        if (!request.ending)
            return std::nullopt;
        request.taken = true;
        return request.ending;
    }
    void Abort(int id) override {
        Request& request = requests.at(id);
        EXPECT_FALSE(request.taken) << "aborted a request that had ended " << id;
        request.aborted = true;
    }

    std::map<int, Request> requests;
};

class FetchClientTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeFetch> fetch = std::make_shared<FakeFetch>();
    HeadlessPlatform platform;
    FetchClient client{fetch};
};

TEST_F(FetchClientTest, EndingsBecomeTheResultsOfWebClient) {
    using Kind = FetchEnding::Kind;
    struct Case {
        const char* name;
        FetchEnding ending;
        WebRequest request;
        WebResult result;
        std::string body;
        std::string error;  // a part of the error text; empty: no error
    };
    const std::vector<Case> cases = {
        {"ok", {Kind::Answered, 200, "hello", ""}, {}, WebResult::Success, "hello", ""},
        {"not found keeps its body",
         {Kind::Answered, 404, "no such page", ""},
         {},
         WebResult::ProtocolError,
         "no such page",
         "HTTP status 404"},
        {"server error", {Kind::Answered, 500, "", ""}, {}, WebResult::ProtocolError, "", "HTTP status 500"},
        {"body dropped",
         {Kind::Answered, 200, "ignored", ""},
         {.url = "", .keepBody = false},
         WebResult::Success,
         "",
         ""},
        {"refused",
         {Kind::NetworkError, 0, "", "TypeError: Failed to fetch"},
         {},
         WebResult::ConnectionError,
         "",
         "Failed to fetch"},
        {"too large",
         {Kind::BodyTooLarge, 200, "", ""},
         {.url = "", .maxBodyBytes = 4},
         WebResult::DataProcessingError,
         "",
         "larger than 4 bytes"},
        {"broken off",
         {Kind::BrokenBody, 200, "", "network error"},
         {},
         WebResult::DataProcessingError,
         "",
         "network error"},
    };
    std::vector<Task<WebResponse>> tasks;
    for (const Case& c : cases) {
        WebRequest request = c.request;
        request.url = "https://config.example/" + std::to_string(tasks.size());
        tasks.push_back(client.Get(request));
    }
    EXPECT_EQ(client.InFlight(), cases.size());
    platform.StepFrames(3);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(tasks[i].IsCompleted());
        FakeFetch::Request& request = fetch->requests.at(static_cast<int>(i) + 1);
        EXPECT_EQ(request.keepBody, cases[i].request.keepBody);
        EXPECT_EQ(request.maxBodyBytes, cases[i].request.maxBodyBytes);
        request.ending = cases[i].ending;
    }
    platform.StepFrames(2);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(tasks[i].IsCompleted());
        const WebResponse& response = tasks[i].Result();
        EXPECT_EQ(response.result, cases[i].result) << WebResultName(response.result);
        EXPECT_EQ(response.status, cases[i].ending.status);
        EXPECT_EQ(response.body, cases[i].body);
        if (cases[i].error.empty())
            EXPECT_EQ(response.error, "");
        else
            EXPECT_NE(response.error.find(cases[i].error), std::string::npos) << response.error;
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

// The statuses of the table both clients run: a 400 or more is a failure with its status named.
TEST_F(FetchClientTest, StatusesOfFourHundredOrMoreFail) {
    std::vector<Task<WebResponse>> tasks;
    for (const Testing::StatusCase& c : Testing::kStatusCases)
        tasks.push_back(client.Get({.url = "https://config.example/" + std::to_string(c.status)}));
    platform.StepFrames(1);
    for (size_t i = 0; i < Testing::kStatusCases.size(); ++i)
        fetch->requests.at(static_cast<int>(i) + 1).ending =
            FetchEnding{FetchEnding::Kind::Answered, Testing::kStatusCases[i].status, "an answer", ""};
    platform.StepFrames(2);
    for (size_t i = 0; i < Testing::kStatusCases.size(); ++i) {
        const Testing::StatusCase& c = Testing::kStatusCases[i];
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(tasks[i].IsCompleted());
        const WebResponse& response = tasks[i].Result();
        EXPECT_EQ(response.Succeeded(), c.succeeds);
        EXPECT_EQ(response.result, c.succeeds ? WebResult::Success : WebResult::ProtocolError);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.error, c.succeeds ? "" : "HTTP status " + std::to_string(c.status));
    }
}

TEST_F(FetchClientTest, TimeOutCountsTheLoopsRealTimeAndAbortsTheRequest) {
    platform.Loop().SetTimeScale(0);  // game time stands still; the time-out must not
    Task<WebResponse> limited = client.Get({.url = "http://127.0.0.1/slow", .timeoutSeconds = 0.5});
    Task<WebResponse> unlimited = client.Get({.url = "http://127.0.0.1/slow"});
    platform.StepFrames(25);  // 0.42 s
    EXPECT_FALSE(limited.IsCompleted());
    platform.StepFrames(10);
    ASSERT_TRUE(limited.IsCompleted());
    EXPECT_EQ(limited.Result().result, WebResult::TimedOut);
    EXPECT_NE(limited.Result().error.find("0.5 s"), std::string::npos) << limited.Result().error;
    EXPECT_TRUE(fetch->requests.at(1).aborted);

    platform.StepFrames(600);
    EXPECT_FALSE(unlimited.IsCompleted()) << "no time-out: it waits for its answer";
    EXPECT_EQ(client.InFlight(), 1u);
    fetch->requests.at(2).ending = FetchEnding{FetchEnding::Kind::Answered, 204, "", ""};
    platform.StepFrames(2);
    ASSERT_TRUE(unlimited.IsCompleted());
    EXPECT_EQ(unlimited.Result().result, WebResult::Success);
    EXPECT_FALSE(fetch->requests.at(2).aborted);
}

TEST_F(FetchClientTest, CancellingAbortsTheRequestAndACancelledTokenStartsNone) {
    CancellationSource cts;
    Task<WebResponse> task = client.Get({.url = "http://127.0.0.1/slow"}, cts.Token());
    platform.StepFrames(3);
    ASSERT_FALSE(task.IsCompleted());
    cts.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(fetch->requests.at(1).aborted);
    EXPECT_EQ(client.InFlight(), 0u);

    Task<WebResponse> late = client.Get({.url = "http://127.0.0.1/ok"}, cts.Token());
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_EQ(fetch->requests.size(), 1u);
}

TEST_F(FetchClientTest, OnlyHttpAndHttpsAreFetchedAndARequestMayOutliveItsClient) {
    for (const std::string url : Testing::kRefusedUrls)
        EXPECT_THROW((void)client.Get({.url = url}), std::invalid_argument) << url;
    EXPECT_TRUE(fetch->requests.empty());

    auto shortLived = std::make_unique<FetchClient>(fetch);
    std::optional<Task<WebResponse>> task = shortLived->Get({.url = "http://127.0.0.1/slow"});
    platform.StepFrames(2);
    shortLived.reset();
    platform.StepFrames(2);
    EXPECT_FALSE(task->IsCompleted());
    task.reset();  // its frame goes, and takes the request with it
    EXPECT_TRUE(fetch->requests.at(1).aborted);
    EXPECT_THROW(FetchClient(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Engine::Net
