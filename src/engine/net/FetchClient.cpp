/*
 * Runs a web request as a coroutine that checks on it between frames and reports the outcome as a
 * WebResponse. Get validates the call and passes the shared transport and counter to RunFetch.
 * There a FetchScope starts the request and is polled until it holds an ending or the deadline
 * passes; ToResponse then translates the ending into a result and an error text.
 */
#include "engine/net/FetchClient.h"

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"

namespace Engine::Net {

namespace {

// Owns one request for the coroutine that waits on it: aborts it however the coroutine ends before
// the request does (time-out, cancellation, or its frame being freed).
class FetchScope {
public:
    FetchScope(std::shared_ptr<IFetchTransport> transport, std::shared_ptr<size_t> inFlight,
               const WebRequest& request)
        : _transport(std::move(transport)), _inFlight(std::move(inFlight)) {
        // Start comes before the count: if it throws, the destructor does not run, and a count
        // already raised would never come down.
        _id = _transport->Start(request.url, request.keepBody, request.maxBodyBytes);
        ++*_inFlight;
    }
    FetchScope(const FetchScope&) = delete;
    FetchScope& operator=(const FetchScope&) = delete;
    ~FetchScope() {
        if (!_ending)
            _transport->Abort(_id);
        End();
    }

    bool Poll() {
        // Once an ending is stored the transport is not asked again, since it may have forgotten
        // the id, as BrowserFetch does when it hands over an ending.
        if (!_ending) {
            _ending = _transport->Poll(_id);
            if (_ending)
                End();
        }
        return _ending.has_value();
    }
    const std::optional<FetchEnding>& Ending() const { return _ending; }

private:
    // Reached both from Poll and from the destructor; the flag makes sure a request is subtracted
    // from the shared count only once.
    void End() {
        if (_counted) {
            _counted = false;
            --*_inFlight;
        }
    }

    std::shared_ptr<IFetchTransport> _transport;
    std::shared_ptr<size_t> _inFlight;
    int _id = 0;
    bool _counted = true;
    std::optional<FetchEnding> _ending;
};

WebResponse ToResponse(FetchEnding ending, const WebRequest& request) {
    WebResponse response;
    response.status = ending.status;
    switch (ending.kind) {
        case FetchEnding::Kind::Answered:
            if (request.keepBody)
                response.body = std::move(ending.body);
            // A status of 0, which a browser gives for a hidden answer, falls below 400 and counts
            // as Success. An error status such as 404 still keeps its body when the request asked
            // for one.
            if (ending.status >= 400) {
                response.result = WebResult::ProtocolError;
                response.error = "HTTP status " + std::to_string(ending.status);
            } else {
                response.result = WebResult::Success;
            }
            break;
        case FetchEnding::Kind::NetworkError:
            response.result = WebResult::ConnectionError;
            response.error = ending.error.empty() ? "no answer" : ending.error;
            break;
        case FetchEnding::Kind::BodyTooLarge:
            response.result = WebResult::DataProcessingError;
            response.error = "the body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
            break;
        case FetchEnding::Kind::BrokenBody:
            response.result = WebResult::DataProcessingError;
            response.error = ending.error.empty() ? "the answer broke off" : ending.error;
            break;
    }
    return response;
}

// Takes its parameters by value because the coroutine frame outlives the call, and possibly the
// client too.
Task<WebResponse> RunFetch(std::shared_ptr<IFetchTransport> transport, std::shared_ptr<size_t> inFlight,
                           WebRequest request, CancellationToken ct) {
    // A token cancelled beforehand ends the task here, before any request is started.
    ct.ThrowIfCancellationRequested();
    FetchScope scope(std::move(transport), std::move(inFlight), request);
    FetchScope* fetch = &scope;
    // A time-out of zero or less means no limit. Starting at real time 100 with a time-out of 5,
    // the deadline is 105.
    const double deadline = request.timeoutSeconds > 0
                                ? Scheduler::RequireCurrent().RealTime() + request.timeoutSeconds
                                : std::numeric_limits<double>::infinity();
    // Raw pointers and plain values only: the scope lives in this frame (see the tasks README on
    // awaited lambdas).
    co_await WaitUntil(
        [fetch, deadline] {
            // The request is polled before the clock is read, so an answer found on the very frame
            // the deadline passes still counts.
            if (fetch->Poll())
                return true;
            const Scheduler* scheduler = Scheduler::Current();
            return scheduler != nullptr && scheduler->RealTime() >= deadline;
        },
        ct);
    if (!scope.Ending()) {
        WebResponse timedOut;
        timedOut.result = WebResult::TimedOut;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", request.timeoutSeconds);
        timedOut.error = std::string("no answer within ") + seconds + " s";
        co_return timedOut;  // the scope aborts the request
    }
    co_return ToResponse(*scope.Ending(), request);
}

}  // namespace

FetchClient::FetchClient(std::shared_ptr<IFetchTransport> transport)
    : _transport(std::move(transport)), _inFlight(std::make_shared<size_t>(0)) {
    if (_transport == nullptr)
        throw std::invalid_argument("FetchClient: a transport is needed");
}

// A plain function rather than a coroutine, so a bad address or a missing scheduler throws at the
// call itself instead of inside the task.
Task<WebResponse> FetchClient::Get(WebRequest request, CancellationToken ct) {
    if (!IsHttpUrl(request.url))
        throw std::invalid_argument("web requests fetch only http and https addresses, not \"" +
                                    DescribeUrl(request.url) + "\"");
    Scheduler::RequireCurrent();
    return RunFetch(_transport, _inFlight, std::move(request), std::move(ct));
}

}  // namespace Engine::Net
