#pragma once
// Where the game keeps its saved state: --data-dir when given, else $XDG_DATA_HOME/mergeway,
// else ~/.local/share/mergeway.

#include <filesystem>
#include <optional>

namespace Services {

// Resolves the data directory without creating it. Returns nullopt when no override is given and
// neither XDG_DATA_HOME nor HOME is set to an absolute path.
std::optional<std::filesystem::path> ResolveDataDirectory(
    const std::optional<std::filesystem::path>& override);

// Where the game keeps what it can make again (baked glyphs): $XDG_CACHE_HOME/mergeway, else
// ~/.cache/mergeway; nullopt when neither is set to an absolute path.
std::optional<std::filesystem::path> ResolveCacheDirectory();

}  // namespace Services
