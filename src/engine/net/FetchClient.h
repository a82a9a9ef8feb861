#pragma once
// Web requests over a fetch transport (the browser's fetch on the web), with the same promises as
// WebClient: Get never blocks a frame (the transport is asked once per frame whether the request has
// ended), the time-out counts the frame loop's real time whatever the time scale, cancelling the token
// ends the wait at once with OperationCanceledError and aborts the request, only http and https are
// fetched, and a body over the limit ends the request with DataProcessingError. On the web WebClient
// is this client over BrowserFetch.

#include <cstddef>
#include <memory>

#include "engine/net/IFetchTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace Engine::Net {

class FetchClient {
public:
    // Throws std::invalid_argument for a null transport.
    explicit FetchClient(std::shared_ptr<IFetchTransport> transport);

    // As WebClient::Get: the ending is in the response, never thrown; std::invalid_argument at once for
    // an address that is not http:// or https://; needs a running frame loop.
    Task<WebResponse> Get(WebRequest request, CancellationToken ct = {});

    // Requests that have not ended yet.
    size_t InFlight() const { return *_inFlight; }

private:
    std::shared_ptr<IFetchTransport> _transport;
    // Shared with the requests' frames, which may outlive the client.
    std::shared_ptr<size_t> _inFlight;
};

}  // namespace Engine::Net
