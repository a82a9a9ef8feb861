#pragma once
// The local SDK layer's remote configuration: a JSON file
//   {"settings":"<json text>","levelsConfig":"..","levelAnimationsConfig":"..","rewardedConfig":".."}
// read once at start-up, from --remote-config FILE or else $XDG_CONFIG_HOME/mergeway/remote-config.json
// (~/.config when XDG_CONFIG_HOME is unset) when that file exists. A member may also hold the JSON
// object itself instead of its text. A missing file or member means no override; a file that is not
// JSON, or a member that is neither a text nor an object, is reported as a warning and overrides
// nothing. The local start-up has nothing to wait for: it is complete at once.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/services/IGameConfigSource.h"
#include "game/services/IStartupProgress.h"

namespace Services {

class RemoteConfigFile : public IGameConfigSource, public IStartupProgress {
public:
    // An explicitly given file that cannot be read.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    RemoteConfigFile() = default;
    explicit RemoteConfigFile(BrevokGameConfig config) : _config(std::move(config)) {}

    // The default place of the file; nullopt when neither XDG_CONFIG_HOME nor HOME is absolute.
    static std::optional<std::filesystem::path> DefaultPath();
    // Reads `file` (which must exist when `explicitlyGiven`, else throws Error) or, without one, the
    // default path when present.
    static RemoteConfigFile Load(const std::optional<std::filesystem::path>& file);
    // The record of a configuration text; warnings go to the log.
    static BrevokGameConfig Parse(const std::string& text, const std::string& origin);

    const BrevokGameConfig& GameConfig() const override { return _config; }
    float Progress() const override { return 1.0f; }
    bool IsInitialized() const override { return true; }

private:
    BrevokGameConfig _config;
};

}  // namespace Services
