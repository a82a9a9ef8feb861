#pragma once
// Paths of members inside a JSON file, as asset and configuration errors name them:
// "blockMaterials[3].color", "particles[1].startSize".

#include <cstddef>
#include <string>
#include <string_view>

namespace Tools {

// path.name, or name alone at the top level.
inline std::string MemberPath(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// path[index].
inline std::string ElementPath(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace Tools
