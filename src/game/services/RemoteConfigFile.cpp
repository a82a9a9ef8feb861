/*
 * Finds, reads and parses the remote-config file. Load takes the given path, or DefaultPath when
 * there is none, and hands the text to Parse, which fills the record member by member through
 * ReadText. A chosen file that cannot be read throws, while bad content is only logged, so the
 * caller still gets a record, with the unusable members left empty.
 */
#include "game/services/RemoteConfigFile.h"

#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace Services {

namespace {

// A relative value counts as unset, so XDG_CONFIG_HOME=conf falls through to HOME instead of
// depending on the working directory.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

// A member of a wrong type is skipped and the others still apply, unlike
// RemoteConfigFetch::TryParse, which rejects the whole text.
void ReadText(const nlohmann::json& json, const char* member, const std::string& origin,
              std::string& target) {
    auto found = json.find(member);
    if (found == json.end() || found->is_null())
        return;
    if (found->is_string())
        target = found->get<std::string>();
    else if (found->is_object())
        target = found->dump();
    else
        Engine::Log::Warning(origin + ": \"" + member +
                             "\" is neither a JSON text nor an object; it is ignored");
}

}  // namespace

std::optional<std::filesystem::path> RemoteConfigFile::DefaultPath() {
    if (auto config = AbsoluteEnv("XDG_CONFIG_HOME"))
        return *config / "mergeway" / "remote-config.json";
    if (auto home = AbsoluteEnv("HOME"))
        return *home / ".config" / "mergeway" / "remote-config.json";
    return std::nullopt;
}

BrevokGameConfig RemoteConfigFile::Parse(const std::string& text, const std::string& origin) {
    BrevokGameConfig config;
    nlohmann::json json;
    try {
        json = Engine::ParseJson(text);
    } catch (const Engine::InputError& error) {
        Engine::Log::Warning(origin + ": no remote configuration applied: " + error.what());
        return config;
    }
    if (!json.is_object()) {
        Engine::Log::Warning(origin + ": expected an object, no remote configuration applied");
        return config;
    }
    ReadText(json, "settings", origin, config.settings);
    ReadText(json, "levelsConfig", origin, config.levelsConfig);
    ReadText(json, "levelAnimationsConfig", origin, config.levelAnimationsConfig);
    ReadText(json, "rewardedConfig", origin, config.rewardedConfig);
    return config;
}

RemoteConfigFile RemoteConfigFile::Load(const std::optional<std::filesystem::path>& file) {
    std::filesystem::path path;
    if (file) {
        path = *file;
    } else {
        std::optional<std::filesystem::path> fallback = DefaultPath();
        std::error_code error;
        // The error_code overload keeps a failed check, such as one in a directory that may not be
        // searched, from throwing; it then counts as no file and gives an empty configuration.
        if (!fallback || !std::filesystem::is_regular_file(*fallback, error))
            return RemoteConfigFile();
        path = *fallback;
    }
    std::string text;
    try {
        text = Engine::ReadInputFile(path);
    } catch (const Engine::InputError& error) {
        // Reached for a given path, and also for the default file when it exists but cannot be
        // read.
        throw Error(path.string() + ": " + error.what());
    }
    return RemoteConfigFile(Parse(text, path.string()));
}

}  // namespace Services
