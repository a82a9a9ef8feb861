#pragma once
// The network settings, the "network" member of the settings file (assets/settings.json):
//   {"probeUrl": "http://example.com/",     the address the reachability check asks (http or https)
//    "probeTimeoutSeconds": 10,             after this long without an answer it counts as unreachable (0-60]
//    "remoteConfigUrl": "",                 where the remote game configuration is fetched; "" for none
//    "remoteConfigTimeoutSeconds": 3}       how long start-up waits for it (0-30]
// Absent members keep the defaults.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Services {

struct NetworkSettings {
    static constexpr double kMaxProbeTimeoutSeconds = 60;
    // Start-up waits this long at most: the loading screen must not hang on a slow server.
    static constexpr double kMaxRemoteConfigTimeoutSeconds = 30;

    std::string probeUrl = "http://example.com/";
    double probeTimeoutSeconds = 10;
    std::string remoteConfigUrl;
    double remoteConfigTimeoutSeconds = 3;

    // Reads the "network" member of an object (absent: the defaults). Throws std::invalid_argument
    // naming the member for a wrong type, an address that is not http or https, or a time-out that is
    // not a number of seconds within its range.
    static NetworkSettings FromJson(const nlohmann::json& settingsFile);
    // Reads the settings file; throws std::runtime_error naming the file and member.
    static NetworkSettings Load(const std::filesystem::path& file);
};

}  // namespace Services
