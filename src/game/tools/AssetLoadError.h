#pragma once
// The error an asset file (a theme, an effect description, ...) raises when it cannot be read: names the
// file and, where one is at fault, the member by its path inside the file (e.g. "particles[1].startSize").
// Each asset kind derives its own type from it, so callers can tell them apart.

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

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

// The parsed JSON of the file; an unreadable file or invalid JSON throws Error (an AssetLoadError).
template <typename Error>
nlohmann::json ReadAssetJson(const std::filesystem::path& file);

// Reads the whole file; returns false when it cannot be opened.
bool ReadAssetText(const std::filesystem::path& file, std::string& text);

template <typename Error>
nlohmann::json ReadAssetJson(const std::filesystem::path& file) {
    std::string text;
    if (!ReadAssetText(file, text))
        throw Error(file.string(), "", "cannot be opened");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw Error(file.string(), "", std::string("not valid JSON: ") + error.what());
    }
}

}  // namespace Tools
