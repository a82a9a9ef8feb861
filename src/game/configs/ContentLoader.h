#pragma once
// Loads the content the game ships from its assets folder: every level file into the catalogue, the
// bonus packs with their own levels, the authored levels configuration and the bonus-pack offer list
// (the folder layout and file forms are in README.md beside this file). Authored content is held to a
// stricter standard than the remote texts: a missing file, a text that is not JSON, a hash code that
// names nothing or a hash code used twice is a LoadError naming the file and the member, never skipped.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/configs/AllContentConfig.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/Rewarded.h"
#include "game/configs/RewardedConfig.h"
#include "game/core/map/Level.h"
#include "game/themes/ThemesConfig.h"

namespace Configs {

class ContentLoader {
public:
    // File() is the file at fault; Member() the JSON path of the bad member, empty when the file as a
    // whole is at fault (missing, unreadable, not JSON).
    class LoadError : public std::runtime_error {
    public:
        LoadError(std::filesystem::path file, std::string member, const std::string& problem);

        const std::filesystem::path& File() const { return _file; }
        const std::string& Member() const { return _member; }

    private:
        std::filesystem::path _file;
        std::string _member;
    };

    // The three records the composition root starts from, before the remote texts are applied.
    struct Content {
        AllContentConfig allContent;
        LevelsConfig levelsConfig;
        RewardedConfig rewardedConfig;
    };

    // Folders and files, relative to the assets folder.
    static constexpr std::string_view LevelsFolder = "levels";
    static constexpr std::string_view PacksFolder = "packs";
    static constexpr std::string_view PackLevelsFolder = "packs/levels";
    static constexpr std::string_view LevelsConfigFile = "config/levels.json";
    static constexpr std::string_view RewardedConfigFile = "config/rewarded.json";

    // Loads everything under assetsDirectory: the level files (in file-name order), the packs (in
    // file-name order), then the two configuration files resolved against them. Level hash codes must
    // be non-zero and unique over the catalogue and the pack levels together, since completion records
    // and remote data know levels only by hash code. Theme names must match a theme of `themes` exactly.
    // With a levelIndexFile (LevelIndex), a level file whose stamp matches its entry there is not opened
    // at start; the index is rewritten when the catalogue changed. Broken content is reported alike
    // either way, since only files that loaded cleanly are ever indexed.
    static Content Load(const std::filesystem::path& assetsDirectory, const Themes::ThemesConfig& themes,
                        const std::filesystem::path& levelIndexFile = {});

    // The authored levels configuration, its groups resolved against the catalogue.
    static LevelsConfig LoadLevelsConfig(const std::filesystem::path& file, const AllContentConfig& content);
    // The authored offer list, its packs resolved against the catalogue and its theme names against
    // `themes`; an entry's theme replaces the pack's own, an empty one keeps it.
    static RewardedConfig LoadRewardedConfig(const std::filesystem::path& file,
                                             const Themes::ThemesConfig& themes,
                                             const AllContentConfig& content);
};

}  // namespace Configs
