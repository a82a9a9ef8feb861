/*
 * Picks the folder the game's data is read from and words the error when there is none.
 * FindAssetsDirectory records each folder it checks in `tried`, and MissingAssetsMessage builds
 * its text from that list.
 */
#include "game/services/AssetsDirectory.h"

#include <system_error>

namespace Services {

bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error code, a missing or unreadable folder counts as false instead of throwing.
    return std::filesystem::is_regular_file(folder / "settings.json", error) &&
           std::filesystem::is_directory(folder / "levels", error);
}

AssetsLookup FindAssetsDirectory(const AssetsSearch& search) {
    AssetsLookup lookup;
    auto consider = [&](const std::filesystem::path& folder) {
        lookup.tried.push_back(folder);
        if (HoldsAssets(folder))
            lookup.found = folder;
        return lookup.found.has_value();
    };
    if (search.option) {
        consider(*search.option);
        return lookup;
    }
    if (search.environment) {
        consider(*search.environment);
        return lookup;
    }
    // For example, /opt/g/bin/mergeway with an installedRelative of ../share/mergeway gives
    // /opt/g/share/mergeway. An empty executable path skips this step.
    if (!search.executable.empty() &&
        consider((search.executable.parent_path() / search.installedRelative).lexically_normal()))
        return lookup;
    if (!search.buildTree.empty())
        consider(search.buildTree);
    return lookup;
}

std::string MissingAssetsMessage(const AssetsLookup& lookup) {
    std::string message = "no game assets (settings.json and levels/) in ";
    for (size_t i = 0; i < lookup.tried.size(); ++i) {
        // Two folders read "a or b", three "a, b or c".
        if (i > 0)
            message += i + 1 == lookup.tried.size() ? " or " : ", ";
        message += lookup.tried[i].string();
    }
    if (lookup.tried.empty())
        message += "any folder";
    return message + "; pass --assets DIR or set MERGEWAY_ASSETS";
}

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path makes FindAssetsDirectory go straight on to the build tree.
    return error ? std::filesystem::path() : path;
}

}  // namespace Services
