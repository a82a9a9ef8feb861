#pragma once
// A stored copy of what start-up needs from each catalogue level file (hash code, kind, difficulty,
// whether it is used in random picks), so a start opens only the level files that changed since the
// last one. Each entry is tied to its file's stamp (size, inode, modification and change times in
// nanoseconds): a file whose stamp differs is read again, and a file edited behind a matching stamp is
// still caught when it is first played, where its full read must show the same hash code, kind and
// difficulty. The file ends with a hash of all before it; a cut, altered or older-format file is
// ignored and rewritten. Saving writes a temporary beside the file and renames it over the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/map/Difficulty.h"
#include "game/core/map/LevelType.h"

namespace Configs {

class LevelIndex {
public:
    struct Stamp {
        uint64_t size = 0, inode = 0;
        int64_t modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        int32_t hashCode = 0;
        CoreMechanic::Map::LevelType levelType = CoreMechanic::Map::LevelType::Default;
        CoreMechanic::Map::Difficulty difficulty = CoreMechanic::Map::Difficulty::Easy;
        bool useInRandom = false;
        bool operator==(const Entry&) const = default;
    };

    // The index file in `cacheDirectory` for the level files of `levelsFolder` (named by a hash of the
    // folder's absolute path, so two asset trees never share one).
    static std::filesystem::path FileFor(const std::filesystem::path& cacheDirectory,
                                         const std::filesystem::path& levelsFolder);
    // The stamp of the regular file `name` in the open directory `directory` (a descriptor, so a large
    // catalogue costs no walk of the folder's path per file); none when it cannot be read.
    static std::optional<Stamp> StampOf(int directory, const char* name);

    // Reads `file` when it holds a sound index; a missing or bad one only means nothing is indexed.
    explicit LevelIndex(std::filesystem::path file);

    bool Loaded() const { return _loaded; }
    // The stored entry for a file name, when its stamp is still `stamp`.
    const Entry* Find(const std::string& name, const Stamp& stamp) const;
    // Records an entry of this start; Save() writes what was recorded, which drops files now gone. A
    // file modified in the last two seconds is left out (read again next time): a write within the
    // same tick of the file clock could change it without changing its stamp.
    void Record(std::string name, const Entry& entry);
    // Writes the recorded entries when they differ from the stored ones. False when it cannot write.
    bool Save() const;

private:
    bool Read();

    std::filesystem::path _file;
    std::unordered_map<std::string, Entry> _stored, _recorded;
    bool _loaded = false;
};

}  // namespace Configs
