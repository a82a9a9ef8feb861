/*
 * Sends one GET to the configured probe address and turns its outcome into a yes or no; the
 * overload without a token forwards to the other one, so both share a single path.
 */
#include "game/services/NetworkHelper.h"

#include <utility>

namespace Services {

NetworkHelper::NetworkHelper(Engine::Net::WebClient& client, NetworkSettings settings)
    : _client(client), _settings(std::move(settings)) {}

Engine::Task<bool> NetworkHelper::IsInternetReachable() {
    return IsInternetReachable(Engine::CancellationToken::None());
}

Engine::Task<bool> NetworkHelper::IsInternetReachable(Engine::CancellationToken ct) {
    Engine::Net::WebRequest request;
    request.url = _settings.probeUrl;
    request.timeoutSeconds = _settings.probeTimeoutSeconds;
    request.keepBody = false;
    try {
        const Engine::Net::WebResponse response = co_await _client.Get(std::move(request), ct);
        response.EnsureSuccess(_settings.probeUrl);
    } catch (const Engine::Net::WebRequestError&) {
        // Request errors alone become false; another exception, such as the one for a cancelled
        // wait, leaves through the task.
        co_return false;
    }
    co_return true;
}

}  // namespace Services
