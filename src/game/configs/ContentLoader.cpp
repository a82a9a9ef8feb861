#include "game/configs/ContentLoader.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"
#include "game/configs/LevelGroupJson.h"
#include "game/configs/LevelHeaderReader.h"
#include "game/configs/LevelIndex.h"
#include "game/configs/LevelsConfigRanges.h"
#include "game/configs/RewardedJson.h"
#include "game/configs/SerializableList.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelJson.h"

namespace Configs {

namespace {

namespace fs = std::filesystem;
using CoreMechanic::Map::Level;
using Json = nlohmann::json;
using LoadError = ContentLoader::LoadError;

// Builds the message of a LoadError: levels.json with member theme and problem "expected a string"
// gives "levels.json: member 'theme': expected a string".
std::string Describe(const fs::path& file, const std::string& member, const std::string& problem) {
    if (member.empty())
        return file.string() + ": " + problem;
    return file.string() + ": member '" + member + "': " + problem;
}

// The problem part of a message that starts with `prefix` (a file or member name already reported).
std::string WithoutPrefix(const std::string& message, const std::string& prefix) {
    // rfind from position 0 is a starts-with test. With prefix "theme", the message "theme:
    // expected a string" loses 5 + 2 characters and becomes "expected a string"; a message without
    // the prefix comes back whole.
    if (!prefix.empty() && message.rfind(prefix + ": ", 0) == 0)
        return message.substr(prefix.size() + 2);
    return message;
}

Json ReadJsonFile(const fs::path& file) {
    // The error_code form keeps exists from throwing, so a path that cannot be queried is reported
    // as missing.
    std::error_code error;
    if (!fs::exists(file, error))
        throw LoadError(file, "", "missing file");
    try {
        return Engine::ReadJsonFile(file);
    } catch (const Engine::InputError& failure) {
        throw LoadError(file, "", failure.what());
    }
}

// The names of the JSON files directly inside folder, sorted as plain text. Names, not paths: building
// and taking apart a path for each of thousands of files costs more than the rest of an indexed start's
// work on a large catalogue.
std::vector<std::string> JsonFileNamesIn(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw LoadError(folder, "", "missing folder");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().native();
        // ".json" alone is a hidden file without an extension.
        if (name.size() > 5 && name.ends_with(".json") && entry.is_regular_file())
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The JSON files directly inside folder, in file-name order.
std::vector<fs::path> JsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const std::string& name : JsonFileNamesIn(folder))
        files.push_back(folder / name);
    return files;
}

// Runs a read through ConfigJsonReader and reports its format errors against the file.
template <typename Read>
auto InFile(const fs::path& file, Read&& read) {
    try {
        // Returning the call's result also works for a callable that returns nothing, which is how
        // the plain Read blocks use it.
        return read();
    } catch (const ConfigFormatError& error) {
        // The text of a ConfigFormatError already begins with its member, and Describe adds the
        // member again, so it is cut off here.
        throw LoadError(file, error.Member(), WithoutPrefix(error.what(), error.Member()));
    }
}

// Returns a reference into object, which must outlive it. A member that is present but null counts
// as missing, since Find does not tell the two apart.
const Json& Require(const Json& object, const char* member, const fs::path& file) {
    const Json* value = ConfigJsonReader::Find(object, member);
    if (value == nullptr)
        throw LoadError(file, member, "required member missing");
    return *value;
}

LoadError FromFormatError(const fs::path& file, const CoreMechanic::Map::LevelFormatError& error) {
    const std::string problem = WithoutPrefix(error.what(), file.string());
    return LoadError(file, error.Member(), WithoutPrefix(problem, error.Member()));
}

std::shared_ptr<Level> LoadLevelFile(const fs::path& file) {
    std::shared_ptr<Level> level;
    try {
        level = CoreMechanic::Map::LevelFile::Load(file);
    } catch (const CoreMechanic::Map::LevelFormatError& error) {
        throw FromFormatError(file, error);
    }
    // A level is played stage by stage: one without stages would never end, a board beyond the
    // largest stage would only cost memory.
    if (level->Grids().empty())
        throw LoadError(file, "stages", "a level needs at least one stage");
    for (size_t i = 0; i < level->Grids().size(); ++i) {
        const std::string problem = CoreMechanic::Map::LevelGrid::SizeProblem(level->Grids()[i].Size());
        if (!problem.empty())
            throw LoadError(file, ConfigJsonReader::Element("stages", i) + ".size", problem);
    }
    return level;
}

// The whole file, or false when it cannot be read or is no regular file within the input limit (the
// full reader then reports why).
bool ReadText(const fs::path& file, std::string& text) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<uintmax_t>(status.st_size) <= Engine::InputLimits::kMaxFileBytes;
    if (read) {
        text.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        while (read && done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            read = n > 0;
            if (read)
                done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return read;
}

// The stages of a catalogue level, read when it is first played. The header the catalogue chose the
// level by must still be the file's: a file edited since start-up is reported, never played under the
// hash code or kind it no longer has.
std::vector<CoreMechanic::Map::LevelGrid> LoadStages(const fs::path& file, const Level& indexed) {
    const std::shared_ptr<Level> level = LoadLevelFile(file);
    const std::pair<const char*, bool> changes[] = {
        {"hashCode", level->HashCode() != indexed.HashCode()},
        {"levelType", level->LevelType() != indexed.LevelType()},
        {"difficulty", level->Difficulty() != indexed.Difficulty()},
    };
    for (const auto& [member, changed] : changes)
        if (changed)
            throw LoadError(file, member, "the file changed after start-up; restart to play it");
    return level->Grids();
}

// A catalogue level known by its header, its stages read from the file when first played.
std::shared_ptr<Level> IndexedLevel(const std::string& file, const Level& indexed) {
    // The loader keeps the file's name as text and the header as a bare level: a catalogue holds
    // thousands of them, and a path keeps its parsed parts besides.
    const Level header(std::vector<CoreMechanic::Map::LevelGrid>{}, indexed.Difficulty(), indexed.HashCode(),
                       indexed.LevelType());
    auto level = std::make_shared<Level>([file, header] { return LoadStages(file, header); },
                                         indexed.Difficulty(), indexed.HashCode(), indexed.LevelType());
    level->SetName(indexed.Name());
    level->SetUseInRandom(indexed.UseInRandom());
    return level;
}

// A catalogue level from the cheap pass over its file (LevelHeaderReader), its stages left for first
// use; a file the cheap pass cannot vouch for is read in full now, so its faults stop the start.
std::shared_ptr<Level> IndexLevelFile(const fs::path& file) {
    std::string text;
    std::optional<CoreMechanic::Map::LevelJson::Json> header;
    if (ReadText(file, text))
        header = LevelHeaderReader::Read(text);
    if (!header)
        return LoadLevelFile(file);
    Level indexed;
    try {
        indexed = CoreMechanic::Map::LevelJson::LevelFromJson(*header, file.stem().string());
    } catch (const CoreMechanic::Map::LevelFormatError& error) {
        throw FromFormatError(file, error);
    }
    return IndexedLevel(file.native(), indexed);
}

// Which file holds each level hash code seen so far: completion records and remote data know levels
// only by hash code, so two levels sharing one could not be told apart.
class LevelHashes {
public:
    void Add(const Level& level, const std::string& file) {
        if (level.HashCode() == 0)
            throw LoadError(file, "hashCode",
                            "a shipped level needs a non-zero hash code (0 marks a bonus slot)");
        auto [found, added] = _files.emplace(level.HashCode(), file);
        if (!added)
            throw LoadError(
                file, "hashCode",
                "hash code " + std::to_string(level.HashCode()) + " is already used by " + found->second);
    }

private:
    std::unordered_map<int32_t, std::string> _files;
};

// The catalogue's levels, each from the index when its file is unchanged since it was indexed, else
// from the file itself; the index keeps what this start found.
std::vector<std::shared_ptr<Level>> LoadCatalogue(const fs::path& folder, const fs::path& indexFile,
                                                  LevelHashes& hashes) {
    const std::vector<std::string> names = JsonFileNamesIn(folder);
    const std::string prefix = (folder / "").native();
    std::optional<LevelIndex> index;
    int directory = -1;
    if (!indexFile.empty()) {
        index.emplace(indexFile);
        directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    struct CloseDirectory {
        int fd;
        ~CloseDirectory() {
            if (fd >= 0)
                close(fd);
        }
    } closeDirectory{directory};
    std::vector<std::shared_ptr<Level>> levels;
    for (const std::string& name : names) {
        const std::string file = prefix + name;
        // The stamp is taken before the file is read: a change made while it is read shows at the next
        // start as a stamp that differs.
        const std::optional<LevelIndex::Stamp> stamp =
            directory >= 0 ? LevelIndex::StampOf(directory, name.c_str()) : std::nullopt;
        const LevelIndex::Entry* entry = stamp ? index->Find(name, *stamp) : nullptr;
        std::shared_ptr<Level> level;
        if (entry != nullptr) {
            Level indexed(std::vector<CoreMechanic::Map::LevelGrid>{}, entry->difficulty, entry->hashCode,
                          entry->levelType);
            indexed.SetName(name.substr(0, name.size() - 5));
            indexed.SetUseInRandom(entry->useInRandom);
            level = IndexedLevel(file, indexed);
        } else {
            level = IndexLevelFile(fs::path(file));
        }
        hashes.Add(*level, file);
        if (stamp)
            index->Record(name, {*stamp, level->HashCode(), level->LevelType(), level->Difficulty(),
                                 level->UseInRandom()});
        levels.push_back(std::move(level));
    }
    if (index && !index->Save())
        Engine::Log::Warning("could not write the level index " + indexFile.string());
    return levels;
}

std::shared_ptr<Rewarded> LoadPack(const fs::path& file, const fs::path& levelsFolder,
                                   const Themes::ThemesConfig& themes, LevelHashes& hashes) {
    const Json json = ReadJsonFile(file);
    InFile(file, [&] { ConfigJsonReader::ExpectObject(json, ""); });

    int32_t hashCode = 0;
    std::string themeName;
    bool allowMaxValueOverride = false;
    InFile(file, [&] {
        ConfigJsonReader::Read(json, "hashCode", "", hashCode);
        ConfigJsonReader::Read(json, "theme", "", themeName);
        ConfigJsonReader::Read(json, "allowMaxValueOverride", "", allowMaxValueOverride);
    });
    Require(json, "hashCode", file);
    if (hashCode == 0)
        throw LoadError(file, "hashCode", "a bonus pack needs a non-zero hash code");
    Require(json, "theme", file);
    std::shared_ptr<Themes::Theme> theme = themes.Find(themeName);
    if (!theme)
        throw LoadError(file, "theme", "no theme is named '" + Engine::Excerpt(themeName) + "'");

    const Json& names = Require(json, "levels", file);
    if (!names.is_array() || names.empty())
        throw LoadError(file, "levels", "expected a non-empty array of level file names");
    std::vector<std::shared_ptr<Level>> levels;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string member = ConfigJsonReader::Element("levels", i);
        if (!names[i].is_string())
            throw LoadError(file, member, "expected a level file name");
        const fs::path levelFile = levelsFolder / (names[i].get<std::string>() + ".json");
        std::error_code error;
        if (!fs::is_regular_file(levelFile, error))
            throw LoadError(file, member, "no level file " + levelFile.string());
        // Like a catalogue level: the header now, the stages when the pack is first played.
        std::shared_ptr<Level> level = IndexLevelFile(levelFile);
        hashes.Add(*level, levelFile.native());
        levels.push_back(std::move(level));
    }

    auto pack =
        std::make_shared<Rewarded>(std::move(theme), std::move(levels), hashCode, allowMaxValueOverride);
    pack->SetName(file.stem().string());
    return pack;
}

std::vector<LevelGroup> ResolveGroups(const Json& json, const char* member, const fs::path& file,
                                      const AllContentConfig& content) {
    const Json& groups = Require(json, member, file);
    if (!groups.is_array())
        throw LoadError(file, member, "expected an array of level groups");
    std::unordered_map<int32_t, std::shared_ptr<Level>> byHash;
    for (const std::shared_ptr<Level>& level : content.AllLevels())
        if (level)
            byHash.emplace(level->HashCode(), level);
    std::vector<LevelGroup> result;
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string groupPath = ConfigJsonReader::Element(member, i);
        const LevelGroupJson group =
            InFile(file, [&] { return LevelGroupJson::FromJson(groups[i], groupPath); });
        std::vector<std::shared_ptr<Level>> levels;
        for (size_t j = 0; j < group.hashCodes.size(); ++j) {
            const int32_t hashCode = group.hashCodes[j];
            if (hashCode == 0) {
                levels.push_back(nullptr);
                continue;
            }
            auto found = byHash.find(hashCode);
            if (found == byHash.end())
                throw LoadError(file, ConfigJsonReader::Element(groupPath + ".hashCodes", j),
                                "no level has hash code " + std::to_string(hashCode));
            levels.push_back(found->second);
        }
        result.emplace_back(group.useInRandom, std::move(levels));
    }
    return result;
}

}  // namespace

// The base class is initialised before the members, so Describe reads file and member before they
// are moved from.
ContentLoader::LoadError::LoadError(std::filesystem::path file, std::string member,
                                    const std::string& problem)
    : std::runtime_error(Describe(file, member, problem)),
      _file(std::move(file)),
      _member(std::move(member)) {}

ContentLoader::Content ContentLoader::Load(const std::filesystem::path& assetsDirectory,
                                           const Themes::ThemesConfig& themes,
                                           const std::filesystem::path& levelIndexFile) {
    LevelHashes hashes;
    std::vector<std::shared_ptr<Level>> levels =
        LoadCatalogue(assetsDirectory / LevelsFolder, levelIndexFile, hashes);

    std::vector<std::shared_ptr<Rewarded>> packs;
    std::map<int32_t, fs::path> packFiles;
    for (const fs::path& file : JsonFilesIn(assetsDirectory / PacksFolder)) {
        std::shared_ptr<Rewarded> pack = LoadPack(file, assetsDirectory / PackLevelsFolder, themes, hashes);
        auto [found, added] = packFiles.emplace(pack->HashCode(), file);
        if (!added)
            throw LoadError(file, "hashCode",
                            "pack hash code " + std::to_string(pack->HashCode()) + " is already used by " +
                                found->second.string());
        packs.push_back(std::move(pack));
    }

    Content content;
    content.allContent = AllContentConfig(std::move(levels), std::move(packs));
    content.levelsConfig = LoadLevelsConfig(assetsDirectory / LevelsConfigFile, content.allContent);
    content.rewardedConfig =
        LoadRewardedConfig(assetsDirectory / RewardedConfigFile, themes, content.allContent);
    return content;
}

LevelsConfig ContentLoader::LoadLevelsConfig(const std::filesystem::path& file,
                                             const AllContentConfig& content) {
    const Json json = ReadJsonFile(file);
    InFile(file, [&] { ConfigJsonReader::ExpectObject(json, ""); });

    LevelsConfig config;
    config.SetDefaultLevels(ResolveGroups(json, "defaultLevels", file, content));
    config.SetSpecialLevels(ResolveGroups(json, "specialLevels", file, content));

    Engine::Vector2Int specialLevelIn;
    int32_t easy = 0, medium = 0, hard = 0, satisfy = 0;
    float horizontal = 0, vertical = 0;
    std::string platformTemplate;
    for (const char* member :
         {"specialLevelIn", "easySwipesTillReward", "mediumSwipesTillReward", "hardSwipesTillReward",
          "satisfySwipesTillReward", "horizontal", "vertical", "platformTemplate"})
        Require(json, member, file);
    InFile(file, [&] {
        ConfigJsonReader::Read(json, "specialLevelIn", "", specialLevelIn);
        ConfigJsonReader::Read(json, "easySwipesTillReward", "", easy);
        ConfigJsonReader::Read(json, "mediumSwipesTillReward", "", medium);
        ConfigJsonReader::Read(json, "hardSwipesTillReward", "", hard);
        ConfigJsonReader::Read(json, "satisfySwipesTillReward", "", satisfy);
        ConfigJsonReader::Read(json, "horizontal", "", horizontal);
        ConfigJsonReader::Read(json, "vertical", "", vertical);
        ConfigJsonReader::Read(json, "platformTemplate", "", platformTemplate);
    });
    const std::pair<const char*, std::string> problems[] = {
        {"specialLevelIn", LevelsConfigRanges::CheckSpecialLevelIn(specialLevelIn)},
        {"easySwipesTillReward", LevelsConfigRanges::CheckSwipesTillReward(easy)},
        {"mediumSwipesTillReward", LevelsConfigRanges::CheckSwipesTillReward(medium)},
        {"hardSwipesTillReward", LevelsConfigRanges::CheckSwipesTillReward(hard)},
        {"satisfySwipesTillReward", LevelsConfigRanges::CheckSwipesTillReward(satisfy)},
        {"horizontal", LevelsConfigRanges::CheckFraming(horizontal)},
        {"vertical", LevelsConfigRanges::CheckFraming(vertical)},
    };
    for (const auto& [member, problem] : problems)
        if (!problem.empty())
            throw LoadError(file, member, problem);
    if (platformTemplate.empty())
        throw LoadError(file, "platformTemplate", "expected a template name");

    config.SetSpecialLevelIn(specialLevelIn);
    config.SetSwipesTillReward(easy, medium, hard, satisfy);
    config.SetFraming(horizontal, vertical);
    config.SetPlatformTemplate(std::move(platformTemplate));
    return config;
}

RewardedConfig ContentLoader::LoadRewardedConfig(const std::filesystem::path& file,
                                                 const Themes::ThemesConfig& themes,
                                                 const AllContentConfig& content) {
    const Json json = ReadJsonFile(file);
    InFile(file, [&] { ConfigJsonReader::ExpectObject(json, ""); });
    Require(json, "list", file);
    const SerializableList<RewardedJson> entries =
        InFile(file, [&] { return SerializableList<RewardedJson>::FromJson(json); });

    std::vector<std::shared_ptr<Rewarded>> rewards;
    for (size_t i = 0; i < entries.list.size(); ++i) {
        const RewardedJson& entry = entries.list[i];
        const std::string entryPath = ConfigJsonReader::Element("list", i);
        const auto& all = content.AllRewards();
        auto found = std::find_if(all.begin(), all.end(), [&](const std::shared_ptr<Rewarded>& pack) {
            return pack && pack->HashCode() == entry.hashCode;
        });
        if (found == all.end())
            throw LoadError(file, entryPath + ".hashCode",
                            "no bonus pack has hash code " + std::to_string(entry.hashCode));
        if (!entry.theme.empty()) {
            std::shared_ptr<Themes::Theme> theme = themes.Find(entry.theme);
            if (!theme)
                throw LoadError(file, entryPath + ".theme",
                                "no theme is named '" + Engine::Excerpt(entry.theme) + "'");
            (*found)->SetTheme(std::move(theme));
        }
        rewards.push_back(*found);
    }
    return RewardedConfig(std::move(rewards));
}

}  // namespace Configs
