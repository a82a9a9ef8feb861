#include "game/tools/AssetLoadError.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace Tools {

namespace {

std::string Describe(const std::string& file, const std::string& member, const std::string& problem) {
    if (member.empty())
        return file + ": " + problem;
    return file + ": member '" + member + "': " + problem;
}

}  // namespace

AssetLoadError::AssetLoadError(std::string file, std::string member, const std::string& problem)
    : std::runtime_error(Describe(file, member, problem)),
      _file(std::move(file)),
      _member(std::move(member)) {}

bool ReadAssetText(const std::filesystem::path& file, std::string& text) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    std::stringstream buffer;
    buffer << stream.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace Tools
