/*
 * Turns the JSON settings into a checked NetworkSettings record. Load reads the file and hands the
 * parsed value to FromJson, which starts from a default-built record and passes each field's own
 * default to the readers as the fallback. The first bad value throws, so no caller sees a
 * half-filled record.
 */
#include "game/services/NetworkSettings.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/net/WebRequest.h"

namespace Services {

namespace {

// A member holding null counts as absent, so writing null in the file keeps the default. The
// pointer is into the caller's object and lives no longer than it.
const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The fallback is returned without a check; only an address from the file has to be http or https.
std::string ReadUrl(const nlohmann::json& network, const char* name, std::string fallback, bool mayBeEmpty) {
    const nlohmann::json* value = Member(network, name);
    if (value == nullptr)
        return fallback;
    if (!value->is_string())
        throw std::invalid_argument(std::string("network.") + name + ": expected a text");
    std::string url = value->get<std::string>();
    if (url.empty() && mayBeEmpty)
        return url;
    if (!Engine::Net::IsHttpUrl(url))
        throw std::invalid_argument(std::string("network.") + name + ": expected an http or https address");
    return url;
}

double ReadTimeout(const nlohmann::json& network, const char* name, double fallback, double max) {
    const nlohmann::json* value = Member(network, name);
    if (value == nullptr)
        return fallback;
    // A value that is no number becomes -1 and so fails the range check below: the text "10" is
    // refused, not converted.
    const double seconds = value->is_number() ? value->get<double>() : -1;
    // The upper bound is included: with a max of 60, 60 passes and 60.5 throws. The message prints
    // max as an int, so a fractional limit would be shown cut off.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > max)
        throw std::invalid_argument(std::string("network.") + name + ": expected more than 0 and at most " +
                                    std::to_string(static_cast<int>(max)) + " seconds, not " +
                                    Engine::Excerpt(value->dump(), 30));
    return seconds;
}

}  // namespace

NetworkSettings NetworkSettings::FromJson(const nlohmann::json& settingsFile) {
    NetworkSettings settings;
    if (!settingsFile.is_object())
        throw std::invalid_argument("expected an object");
    const nlohmann::json* network = Member(settingsFile, "network");
    if (network == nullptr)
        return settings;
    if (!network->is_object())
        throw std::invalid_argument("network: expected an object");
    settings.probeUrl = ReadUrl(*network, "probeUrl", settings.probeUrl, false);
    settings.probeTimeoutSeconds =
        ReadTimeout(*network, "probeTimeoutSeconds", settings.probeTimeoutSeconds, kMaxProbeTimeoutSeconds);
    settings.remoteConfigUrl = ReadUrl(*network, "remoteConfigUrl", settings.remoteConfigUrl, true);
    settings.remoteConfigTimeoutSeconds =
        ReadTimeout(*network, "remoteConfigTimeoutSeconds", settings.remoteConfigTimeoutSeconds,
                    kMaxRemoteConfigTimeoutSeconds);
    return settings;
}

NetworkSettings NetworkSettings::Load(const std::filesystem::path& file) {
    try {
        return FromJson(Engine::ReadJsonFile(file));
    } catch (const std::exception& error) {
        // Read faults and refused members both arrive here and leave as one exception type with
        // the path in front.
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

}  // namespace Services
