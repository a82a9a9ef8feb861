#pragma once
// Where the game finds the data it ships (levels, themes, UI templates, settings): --assets DIR when
// given, else $MERGEWAY_ASSETS, else the installed folder beside the executable (<prefix>/bin/mergeway
// finds <prefix>/share/mergeway, wherever the tree was installed or unpacked), else the source tree
// the build was made from, so a build runs from its own tree.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Services {

struct AssetsSearch {
    std::optional<std::filesystem::path> option;       // --assets DIR
    std::optional<std::filesystem::path> environment;  // $MERGEWAY_ASSETS
    std::filesystem::path executable;                  // the running program, absolute
    std::filesystem::path installedRelative;           // from the executable's folder to the installed assets
    std::filesystem::path buildTree;                   // the assets of the tree the program was built from
};

struct AssetsLookup {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> tried;  // in the order they were tried
};

// Whether a folder holds the game's assets (settings.json and the levels folder).
bool HoldsAssets(const std::filesystem::path& folder);

// An explicit choice (the option, else the variable) is the only folder tried, so a wrong one is
// reported rather than quietly passed over for another.
AssetsLookup FindAssetsDirectory(const AssetsSearch& search);

// The user's line when nothing was found: every folder tried, and how to point at the assets.
std::string MissingAssetsMessage(const AssetsLookup& lookup);

// The running program's path (/proc/self/exe); empty when the system does not tell.
std::filesystem::path RunningExecutable();

}  // namespace Services
