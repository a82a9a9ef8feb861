// The web build's WebClient over the page's fetch (Node's here), against the server answer-server.js
// starts on 127.0.0.1 before the program. A program of its own rather than GoogleTest cases: fetch
// answers only while the program is back in the JavaScript event loop, so the frames come from the
// browser-style main loop, as in the game, and one task runs the checks in turn. Exits with 0 when
// every check held.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "engine/net/WebClient.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

// clang-format off
EM_JS(int, mergeway_answer_port, (), { return Module.mergewayAnswerPort || 0; });
// A port the page has not set is undefined in JavaScript; the || turns it into 0, since the C side
// expects an int.
EM_JS(int, mergeway_refused_port, (), { return Module.mergewayRefusedPort || 0; });
// clang-format on

namespace {

using namespace Engine;
using namespace Engine::Net;

// Changed only in Check. The final count and the exit code both come from these two.
int failures = 0;
int checks = 0;

void Check(bool held, const std::string& what) {
    ++checks;
    if (!held)
        ++failures;
    std::printf("%s %s\n", held ? "[       OK ]" : "[  FAILED  ]", what.c_str());
}

// All three fields must match for the one check to hold. The printed line gives the body's size
// rather than its bytes, because one of the bodies is binary.
void Expect(const WebResponse& response, WebResult result, long status, const std::string& body,
            const std::string& what) {
    Check(response.result == result && response.status == status && response.body == body,
          what + " (" + WebResultName(response.result) + ", status " + std::to_string(response.status) +
              ", " + std::to_string(response.body.size()) + " bytes" +
              (response.error.empty() ? "" : ", " + response.error) + ")");
}

// The strings are taken by value because the coroutine outlives the Step call that builds them:
// its frame needs copies of its own. The client is a reference into the static Run, which stays
// put.
Task<void> RunChecks(WebClient& client, std::string base, std::string refused) {
    Expect(co_await client.Get({.url = base + "/ok"}), WebResult::Success, 200, "hello",
           "an answer and its body");
    Expect(co_await client.Get({.url = base + "/missing"}), WebResult::ProtocolError, 404, "no such page",
           "an error status keeps its body");
    Expect(co_await client.Get({.url = base + "/moved"}), WebResult::Success, 200, "hello",
           "a redirect is followed");
    // Appending char by char keeps the zero byte at the start, where a C string literal would end.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    Expect(co_await client.Get({.url = base + "/binary"}), WebResult::Success, 200, bytes,
           "a body of every byte value arrives exactly");
    Expect(co_await client.Get({.url = base + "/ok", .keepBody = false}), WebResult::Success, 200, "",
           "a request that keeps no body gets the status only");

    const WebResponse tooLarge = co_await client.Get({.url = base + "/stream", .maxBodyBytes = 4096});
    Check(tooLarge.result == WebResult::DataProcessingError &&
              tooLarge.error.find("larger than 4096 bytes") != std::string::npos,
          "a streamed body over the limit is given up (" + tooLarge.error + ")");

    // The long time-out leaves room for the refusal to arrive first; a shorter one could end the
    // request as TimedOut instead. With no HTTP answer there is no status, hence 0.
    const WebResponse refusedResponse = co_await client.Get({.url = refused, .timeoutSeconds = 30});
    Check(refusedResponse.result == WebResult::ConnectionError && refusedResponse.status == 0,
          std::string("a refused connection is a connection error (") +
              WebResultName(refusedResponse.result) + ")");

    const WebResponse silent = co_await client.Get({.url = base + "/silent", .timeoutSeconds = 0.3});
    Check(
        silent.result == WebResult::TimedOut,
        std::string("a server that never answers hits the time-out (") + WebResultName(silent.result) + ")");
    // A request left over here would also upset the count of exactly 1 expected further down.
    Check(client.InFlight() == 0, "the timed-out request is dropped");

    CancellationSource cancel;
    // Kept as a task instead of awaited, so that this coroutine can go on and cancel it. No
    // time-out is given, leaving the token to end it.
    Task<WebResponse> cancelled = client.Get({.url = base + "/silent"}, cancel.Token());
    co_await NextFrame();
    co_await NextFrame();
    Check(!cancelled.IsCompleted() && client.InFlight() == 1, "a request waits for its answer");
    cancel.Cancel();
    // No frame passes between Cancel and this check, so the cancellation has to complete the task
    // inside the call.
    Check(cancelled.IsCanceled() && client.InFlight() == 0, "cancelling ends it at once and drops it");
}

// Members are destroyed in reverse order: the task, whose coroutine refers to the client, goes
// before the client, and the platform goes last.
struct Run {
    HeadlessPlatform platform;
    WebClient client;
    std::unique_ptr<Task<void>> checks;
    int frames = 0;
};

// One call per turn of the main loop. The first call that finds a port starts the checks; each
// later one runs an engine frame, which resumes whatever awaits NextFrame, and the last one exits.
void Step(void* data) {
    Run& run = *static_cast<Run*>(data);
    if (!run.checks) {
        // The server starts listening once the program has given the event loop a turn.
        const int port = mergeway_answer_port();
        // Returning hands the turn back to the event loop. These waiting turns are not counted in
        // frames.
        if (port == 0)
            return;
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        const std::string refused = "http://127.0.0.1:" + std::to_string(mergeway_refused_port()) + "/";
        run.checks = std::make_unique<Task<void>>(RunChecks(run.client, base, refused));
    }
    run.platform.StepFrame();
    ++run.frames;
    // 60 * 60 is 3600 frames, a minute at 60 frames per second.
    const bool hung = run.frames > 60 * 60;
    if (!run.checks->IsCompleted() && !hung)
        return;
    // A hang is recorded as a failed check, so it also turns the exit code to 1.
    if (hung)
        Check(false, "the checks ended within a minute of frames");
    else if (run.checks->IsFaulted() || run.checks->IsCanceled()) {
        std::string why = "cancelled";
        try {
            std::rethrow_exception(run.checks->Exception());
        } catch (const std::exception& error) {
            why = error.what();
        } catch (...) {
            why = "an exception that is no std::exception";
        }
        Check(false, "the checks ran to their end without an error (" + why + ")");
    }
    std::printf("%d of %d checks held\n", checks - failures, checks);
    // The main loop keeps the runtime alive after main has returned, so the program has to be
    // ended explicitly.
    emscripten_force_exit(failures == 0 ? 0 : 1);
}

}  // namespace

int main() {
    // Static because main returns while the loop goes on calling Step with this pointer.
    static Run run;
    // A rate of 0 leaves the pace to the browser's frame callback; false makes the call return
    // instead of simulating an endless loop.
    emscripten_set_main_loop_arg(Step, &run, 0, false);
    return 0;
}
