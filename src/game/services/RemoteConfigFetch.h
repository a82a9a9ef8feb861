#pragma once
// The remote game configuration fetched over the network at start-up, from the remoteConfigUrl
// setting, within its time-out. The answer must be the remote-config object (RemoteConfigFile's form:
// each of the four members a JSON text or an object). An answer every text of which is accepted is
// applied and kept in the store as the last good copy. One whose texts are partly ignored (not valid
// for their records) applies without them, is not kept, and a log line names the texts ignored; one
// with no text accepted counts as a failed fetch. When the request fails, times out or brings anything
// else, one log line says why and what applies instead: the last good copy, else the remote-config
// file's configuration, else nothing. Without remoteConfigUrl nothing is fetched and the file's
// configuration applies.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebClient.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/services/BrevokGameConfig.h"
#include "game/services/NetworkSettings.h"

namespace Services {

// A text of the configuration that its reader refuses, and why.
struct IgnoredRemoteText {
    std::string field;
    std::string reason;
};

class RemoteConfigFetch {
public:
    // The texts of a configuration that would be ignored at start-up (the game's appliers say which).
    using TextCheck = std::function<std::vector<IgnoredRemoteText>(const BrevokGameConfig&)>;

    // The store's key of the last good copy (the configuration as a JSON object of four texts).
    static constexpr std::string_view kLastGoodKey = "RemoteConfigLastGood";
    // The largest answer read; the configuration texts are small.
    static constexpr size_t kMaxBytes = 4u << 20;

    // Completes with the configuration to apply (texts found ignored are left out of it); never fails
    // for a network or content fault. The store and client must outlive the task.
    static Engine::Task<BrevokGameConfig> Run(Engine::Net::WebClient& client, const NetworkSettings& settings,
                                              Engine::IKeyValueStore& store, BrevokGameConfig fileConfig,
                                              TextCheck check, Engine::CancellationToken ct = {});

    // The configuration of a remote-config text, or nullopt with the reason: not JSON, not an object,
    // or a member that is neither a text nor an object.
    static std::optional<BrevokGameConfig> TryParse(std::string_view text, std::string& error);
    // The form kept in the store.
    static std::string ToText(const BrevokGameConfig& config);
};

}  // namespace Services
