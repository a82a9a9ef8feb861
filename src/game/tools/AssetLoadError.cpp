/*
 * Words an asset error from file, member and problem, and lets a failed file read be reported as
 * false instead of thrown.
 */
#include "game/tools/AssetLoadError.h"

#include <utility>

namespace Tools {

namespace {

std::string Describe(const std::string& file, const std::string& member, const std::string& problem) {
    if (member.empty())
        return file + ": " + problem;
    return file + ": member '" + member + "': " + problem;
}

}  // namespace

// The base is initialised first, so the message is built while both strings still hold their text;
// the moves come after.
AssetLoadError::AssetLoadError(std::string file, std::string member, const std::string& problem)
    : std::runtime_error(Describe(file, member, problem)),
      _file(std::move(file)),
      _member(std::move(member)) {}

bool ReadAssetText(const std::filesystem::path& file, std::string& text, std::string* problem) {
    try {
        // If the read throws, `text` keeps what it held before.
        text = Engine::ReadInputFile(file);
        return true;
    } catch (const Engine::InputError& error) {
        if (problem != nullptr)
            *problem = error.what();
        return false;
    }
}

}  // namespace Tools
