/*
 * Works out the data and cache folders from the environment without touching the disk. Both try
 * the XDG variable first, then a folder under HOME, and give nullopt when neither is usable.
 */
#include "game/services/DataDirectory.h"

#include <cstdlib>

namespace Services {

namespace {

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the next choice is tried.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    // The XDG rules say relative values are invalid and must be ignored.
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> ResolveDataDirectory(
    const std::optional<std::filesystem::path>& override) {
    // Taken as given: an override may be relative, and "mergeway" is not appended.
    if (override)
        return *override;
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"))
        return *xdg / "mergeway";
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / ".local" / "share" / "mergeway";
    return std::nullopt;
}

std::optional<std::filesystem::path> ResolveCacheDirectory() {
    if (auto xdg = AbsoluteFromEnvironment("XDG_CACHE_HOME"))
        return *xdg / "mergeway";
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / ".cache" / "mergeway";
    return std::nullopt;
}

}  // namespace Services
