/*
 * Fetches the game configuration, has its texts checked, and decides which configuration this run
 * gets. Run sends the request and passes the body through TryParse and then the caller's check,
 * which may strike out single texts. Failure at any of these stages leads to Fallback, which tries
 * the stored copy before the file's configuration. Only an answer with nothing struck out is
 * written to the store, in the form ToText gives and TryParse reads back on a later failure.
 */
#include "game/services/RemoteConfigFetch.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/store/StoreError.h"

namespace Services {

namespace {

// False only for a member of the wrong type. An absent or null member leaves target as it was,
// which for TryParse means empty.
bool ReadMember(const nlohmann::json& json, const char* member, std::string& target, std::string& error) {
    auto found = json.find(member);
    if (found == json.end() || found->is_null())
        return true;
    if (found->is_string())
        target = found->get<std::string>();
    else if (found->is_object())
        target = found->dump();
    else {
        error = std::string("\"") + member + "\" is neither a JSON text nor an object";
        return false;
    }
    return true;
}

// The fallback when the fetch brought nothing usable, with the log line that says so.
BrevokGameConfig Fallback(const std::string& origin, const std::string& why, Engine::IKeyValueStore& store,
                          BrevokGameConfig fileConfig) {
    // An empty string stands for "no copy stored", so a first run goes on to the file's
    // configuration without a warning about an unusable copy.
    const std::string stored = store.GetString(RemoteConfigFetch::kLastGoodKey, "");
    if (!stored.empty()) {
        std::string error;
        if (std::optional<BrevokGameConfig> lastGood = RemoteConfigFetch::TryParse(stored, error)) {
            Engine::Log::Warning(origin + ": " + why + "; the last good copy applies");
            return *lastGood;
        }
        Engine::Log::Warning("the stored copy of the remote configuration is unusable (" + error + ")");
    }
    // Only chooses the wording of the log line; fileConfig is returned either way, even when all
    // its texts are empty.
    const bool hasFile = !fileConfig.settings.empty() || !fileConfig.levelsConfig.empty() ||
                         !fileConfig.levelAnimationsConfig.empty() || !fileConfig.rewardedConfig.empty();
    Engine::Log::Warning(
        origin + ": " + why +
        (hasFile ? "; the remote-config file applies" : "; no remote configuration applies"));
    return fileConfig;
}

// Maps a field name reported by the check to the text itself, so that Run can clear it in place.
// The pointer is into config; an unknown name gives nullptr.
std::string* Text(BrevokGameConfig& config, const std::string& field) {
    if (field == "settings")
        return &config.settings;
    if (field == "levelsConfig")
        return &config.levelsConfig;
    if (field == "levelAnimationsConfig")
        return &config.levelAnimationsConfig;
    if (field == "rewardedConfig")
        return &config.rewardedConfig;
    return nullptr;
}

// A text of nothing but whitespace counts as no text.
bool HasText(const BrevokGameConfig& config) {
    for (const std::string* text :
         {&config.settings, &config.levelsConfig, &config.levelAnimationsConfig, &config.rewardedConfig})
        if (text->find_first_not_of(" \t\r\n\f\v") != std::string::npos)
            return true;
    return false;
}

}  // namespace

std::optional<BrevokGameConfig> RemoteConfigFetch::TryParse(std::string_view text, std::string& error) {
    nlohmann::json json;
    try {
        json = Engine::ParseJson(text);
    } catch (const Engine::InputError& parseError) {
        error = parseError.what();
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    // Filled locally, so a bad later member discards the earlier ones too. A member given as an
    // object is turned into its text: {"settings": {"a": 1}} yields the settings text {"a":1}.
    BrevokGameConfig config;
    if (!ReadMember(json, "settings", config.settings, error) ||
        !ReadMember(json, "levelsConfig", config.levelsConfig, error) ||
        !ReadMember(json, "levelAnimationsConfig", config.levelAnimationsConfig, error) ||
        !ReadMember(json, "rewardedConfig", config.rewardedConfig, error))
        return std::nullopt;
    return config;
}

// Writes each member as a JSON string, empty ones included, so TryParse restores the same four
// texts.
std::string RemoteConfigFetch::ToText(const BrevokGameConfig& config) {
    return nlohmann::json{{"settings", config.settings},
                          {"levelsConfig", config.levelsConfig},
                          {"levelAnimationsConfig", config.levelAnimationsConfig},
                          {"rewardedConfig", config.rewardedConfig}}
        .dump();
}

// The coroutine keeps settings as a reference but reads it only before the co_await; fileConfig,
// check and ct are its own copies and outlast the wait.
Engine::Task<BrevokGameConfig> RemoteConfigFetch::Run(Engine::Net::WebClient& client,
                                                      const NetworkSettings& settings,
                                                      Engine::IKeyValueStore& store,
                                                      BrevokGameConfig fileConfig, TextCheck check,
                                                      Engine::CancellationToken ct) {
    // Without an address the stored copy is not consulted either, so an earlier fetch has no
    // effect once the address is removed.
    if (settings.remoteConfigUrl.empty())
        co_return fileConfig;
    const std::string origin =
        "remote configuration from " + Engine::Net::DescribeUrl(settings.remoteConfigUrl);
    Engine::Net::WebRequest request;
    request.url = settings.remoteConfigUrl;
    request.timeoutSeconds = settings.remoteConfigTimeoutSeconds;
    request.maxBodyBytes = kMaxBytes;
    const Engine::Net::WebResponse response = co_await client.Get(std::move(request), ct);
    if (!response.Succeeded())
        co_return Fallback(origin, response.error, store, std::move(fileConfig));
    std::string error;
    std::optional<BrevokGameConfig> fetched = TryParse(response.body, error);
    if (!fetched)
        co_return Fallback(origin, "the answer is not a remote configuration: " + error, store,
                           std::move(fileConfig));
    // An empty check accepts every text; calling it unguarded would throw std::bad_function_call.
    const std::vector<IgnoredRemoteText> ignored = check ? check(*fetched) : std::vector<IgnoredRemoteText>{};
    if (!ignored.empty()) {
        std::string list;
        for (const IgnoredRemoteText& text : ignored) {
            list += (list.empty() ? "" : "; ") + text.field + " (" + text.reason + ")";
            // A reported name that matches no field clears nothing, yet it still appears in the
            // list and keeps the answer out of the store.
            if (std::string* field = Text(*fetched, text.field))
                field->clear();
        }
        // Has to come after the clearing loop: it asks whether anything is left. With only
        // "settings" filled and that text refused, nothing is, and the fallback takes over.
        if (!HasText(*fetched))
            co_return Fallback(origin, "every text of the answer was ignored: " + list, store,
                               std::move(fileConfig));
        // The texts accepted still apply; an answer with broken texts never becomes the copy that a
        // later failed fetch falls back on.
        Engine::Log::Warning(origin +
                             " applied without the texts ignored, and not kept for the next start: " + list);
        co_return *fetched;
    }
    try {
        // Replaces the previous good copy as a whole; texts of the two are never mixed.
        store.SetString(kLastGoodKey, ToText(*fetched));
    } catch (const Engine::StoreError& storeError) {
        // The fetched copy still applies to this run.
        Engine::Log::Warning(origin + ": applied, but not kept for the next start: " + storeError.what());
    }
    Engine::Log::Info(origin + " applied");
    co_return *fetched;
}

}  // namespace Services
