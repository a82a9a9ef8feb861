#pragma once
// Whether the internet can be reached right now, found by a real GET of the probe address (a setting):
// an answer below status 400 means yes; no connection, an HTTP error status, a broken answer or no
// answer within the probe's time-out means no. The body is never downloaded. Nothing is logged here.
// Several checks may run at once, each with its own request.

#include "engine/net/WebClient.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/services/NetworkSettings.h"

namespace Services {

class NetworkHelper {
public:
    // The client must outlive every check.
    NetworkHelper(Engine::Net::WebClient& client, NetworkSettings settings);

    // Used by the game loop's connection check: cannot be cancelled, ends within the time-out.
    Engine::Task<bool> IsInternetReachable();
    // The wait is abandoned when ct fires: the task then ends with OperationCanceledError, not false.
    Engine::Task<bool> IsInternetReachable(Engine::CancellationToken ct);

    const NetworkSettings& Settings() const { return _settings; }

private:
    Engine::Net::WebClient& _client;
    NetworkSettings _settings;
};

}  // namespace Services
