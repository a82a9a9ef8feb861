#pragma once
// Reads configuration records from JSON the way the remote texts are meant: members are matched by
// exact name, members a record does not declare are ignored, absent (or null) members keep the
// record's initial value, and a member of the wrong type is a ConfigFormatError naming it.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Vector2Int.h"

namespace Configs {

class ConfigJsonReader {
public:
    using Json = nlohmann::json;

    // Throws ConfigFormatError when the text is not JSON.
    static Json Parse(std::string_view text);
    static void ExpectObject(const Json& json, const std::string& path);
    // True for an empty or white-space-only text.
    static bool IsBlank(std::string_view text);

    // Each Read leaves `target` as it is when the member is absent or null.
    static void Read(const Json& object, const char* member, const std::string& path, int32_t& target);
    static void Read(const Json& object, const char* member, const std::string& path, bool& target);
    static void Read(const Json& object, const char* member, const std::string& path, float& target);
    static void Read(const Json& object, const char* member, const std::string& path, std::string& target);
    // A 2-D integer vector is an object {"x": .., "y": ..}; a missing coordinate reads as 0.
    static void Read(const Json& object, const char* member, const std::string& path,
                     Engine::Vector2Int& target);

    static int32_t ToInt32(const Json& value, const std::string& path);
    static Json FromVector(Engine::Vector2Int vector);

    static std::string Member(const std::string& path, std::string_view name);
    static std::string Element(const std::string& path, size_t index);

    // The member's value, or null when it is absent or null.
    static const Json* Find(const Json& object, const char* member);
};

}  // namespace Configs
