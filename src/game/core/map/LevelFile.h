#pragma once
// Reading and writing level and stage files on disk. A level file is a level object (it has "stages");
// a stage file is one stage object. Writes never leave half a file behind: the text goes to a temporary
// file beside the target, is flushed to disk, and is renamed over the target.

#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/map/Level.h"

namespace CoreMechanic::Map {

class LevelFile {
public:
    // The file's JSON; throws LevelFormatError naming the file when it cannot be read or is not JSON.
    static nlohmann::ordered_json ReadJson(const std::filesystem::path& path);

    // Throws std::system_error when the file cannot be written; the target is then left as it was.
    static void WriteAtomically(const std::filesystem::path& path, std::string_view text);

    // A level file, or a stage file as a level of one stage; named after the file (without extension).
    // Throws LevelFormatError with the file name in the message.
    static std::shared_ptr<Level> Load(const std::filesystem::path& path);
};

}  // namespace CoreMechanic::Map
