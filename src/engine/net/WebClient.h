#pragma once
// Web requests that never block a frame. The client owns one libcurl multi handle, made by the first
// Get (a client that sends nothing never initialises libcurl); each Get adds a transfer to it and
// awaits its end with a wait that is polled once per frame, and that poll drives every transfer of the
// client a step further (connecting, sending, reading whatever has arrived) without waiting on a
// socket. Name resolution runs on libcurl's own resolver thread, so a slow DNS
// answer never holds the main thread either. Everything else happens on the main thread.
//
// Only http and https addresses are fetched, also across redirects (at most kMaxRedirects). The
// time-out is counted on the real clock, whatever the game's time scale. Cancelling the token ends
// the wait at once with OperationCanceledError and drops the transfer; a client destroyed while
// requests are in flight leaves them to end as their tasks are freed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace Engine::Net {

namespace detail {
struct MultiState;
}

class WebClient {
public:
    static constexpr long kMaxRedirects = 8;

    WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;
    ~WebClient();

    // Sends a GET for request.url and completes with how it ended; failures of the request itself are
    // in the response (see EnsureSuccess), never thrown. Throws std::invalid_argument at once for an
    // address that is not http:// or https://, and OperationCanceledError when ct fires. Needs a
    // running frame loop (std::logic_error otherwise).
    Task<WebResponse> Get(WebRequest request, CancellationToken ct = {});

    // Transfers that have not ended yet.
    size_t InFlight() const;

private:
    std::shared_ptr<detail::MultiState> _state;
};

}  // namespace Engine::Net
