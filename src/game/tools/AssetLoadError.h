#pragma once
// The error an asset file (a theme, an effect description, ...) raises when it cannot be read: names the
// file and, where one is at fault, the member by its path inside the file (e.g. "particles[1].startSize").
// Each asset kind derives its own type from it, so callers can tell them apart.

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Tools {

class AssetLoadError : public std::runtime_error {
public:
    AssetLoadError(std::string file, std::string member, const std::string& problem);

    const std::string& File() const { return _file; }
    // Empty when the file as a whole is at fault (unreadable, not JSON).
    const std::string& Member() const { return _member; }

private:
    std::string _file;
    std::string _member;
};

// The parsed JSON of the file; a file that cannot be read (missing, not a regular file, too large)
// or is not valid JSON throws Error (an AssetLoadError) naming the file.
template <typename Error>
nlohmann::json ReadAssetJson(const std::filesystem::path& file);

// Reads the whole file (Engine::ReadInputFile); returns false, with the reason in `problem` when
// given, when it cannot be read.
bool ReadAssetText(const std::filesystem::path& file, std::string& text, std::string* problem = nullptr);

template <typename Error>
nlohmann::json ReadAssetJson(const std::filesystem::path& file) {
    try {
        return Engine::ReadJsonFile(file);
    } catch (const Engine::InputError& error) {
        throw Error(file.string(), "", error.what());
    }
}

}  // namespace Tools
