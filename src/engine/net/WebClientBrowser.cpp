// WebClient in the browser: the fetch client over the page's fetch (see FetchClient.h for what it
// promises; there is no libcurl on the web).

#include <memory>

#include "engine/net/BrowserFetch.h"
#include "engine/net/FetchClient.h"
#include "engine/net/WebClient.h"

namespace Engine::Net {

namespace detail {

struct MultiState {
    FetchClient client{std::make_shared<BrowserFetch>()};
};

}  // namespace detail

WebClient::WebClient() : _state(std::make_shared<detail::MultiState>()) {}

WebClient::~WebClient() = default;

Task<WebResponse> WebClient::Get(WebRequest request, CancellationToken ct) {
    return _state->client.Get(std::move(request), std::move(ct));
}

size_t WebClient::InFlight() const {
    return _state->client.InFlight();
}

}  // namespace Engine::Net
