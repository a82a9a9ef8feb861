/*
 * Turns parsed JSON into typed values for the configuration records, holding no state of its own.
 * The Read overloads look a member up through Find, check its JSON type and only then convert it,
 * so a wrong type surfaces as a ConfigFormatError instead of an exception of the JSON library.
 * Callers pass the path of the enclosing object, and Member and Element extend it for the error
 * text. ExpectObject has to run before the reads of an object, because Find treats the members of
 * a non-object as absent.
 */
#include "game/configs/ConfigJsonReader.h"

#include <limits>

#include "engine/core/JsonText.h"

#include "game/configs/ConfigFormatError.h"
#include "game/tools/MemberPath.h"

namespace Configs {

ConfigJsonReader::Json ConfigJsonReader::Parse(std::string_view text) {
    try {
        return Engine::ParseJson(text);
    } catch (const Engine::InputError& error) {
        throw ConfigFormatError("", error.what());
    }
}

void ConfigJsonReader::ExpectObject(const Json& json, const std::string& path) {
    if (!json.is_object())
        throw ConfigFormatError(path, "expected an object");
}

bool ConfigJsonReader::IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

std::string ConfigJsonReader::Member(const std::string& path, std::string_view name) {
    return Tools::MemberPath(path, name);
}

std::string ConfigJsonReader::Element(const std::string& path, size_t index) {
    return Tools::ElementPath(path, index);
}

// The returned pointer refers into object, so it is valid only while that JSON value lives
// unchanged.
const ConfigJsonReader::Json* ConfigJsonReader::Find(const Json& object, const char* member) {
    auto found = object.find(member);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

// The unsigned test comes first because the library also counts unsigned numbers as integers, and
// reading 18446744073709551615 as int64_t would turn it into -1. 3000000000 fails the range test;
// 2.0 is a floating-point number, matches neither branch and is refused too.
int32_t ConfigJsonReader::ToInt32(const Json& value, const std::string& path) {
    bool fits = false;
    if (value.is_number_unsigned())
        fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    else if (value.is_number_integer())
        fits = value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits)
        throw ConfigFormatError(path, "expected a 32-bit integer");
    return static_cast<int32_t>(value.get<int64_t>());
}

void ConfigJsonReader::Read(const Json& object, const char* member, const std::string& path,
                            int32_t& target) {
    if (const Json* value = Find(object, member))
        target = ToInt32(*value, Member(path, member));
}

void ConfigJsonReader::Read(const Json& object, const char* member, const std::string& path, bool& target) {
    if (const Json* value = Find(object, member)) {
        if (!value->is_boolean())
            throw ConfigFormatError(Member(path, member), "expected true or false");
        target = value->get<bool>();
    }
}

void ConfigJsonReader::Read(const Json& object, const char* member, const std::string& path, float& target) {
    if (const Json* value = Find(object, member)) {
        if (!value->is_number())
            throw ConfigFormatError(Member(path, member), "expected a number");
        // The range is checked as double because narrowing a value outside the float range is
        // undefined: 1e39 is refused here. Integers are accepted as well.
        const double number = value->get<double>();
        if (number > std::numeric_limits<float>::max() || number < -std::numeric_limits<float>::max())
            throw ConfigFormatError(Member(path, member), "number out of range");
        target = static_cast<float>(number);
    }
}

void ConfigJsonReader::Read(const Json& object, const char* member, const std::string& path,
                            std::string& target) {
    if (const Json* value = Find(object, member)) {
        if (!value->is_string())
            throw ConfigFormatError(Member(path, member), "expected a string");
        target = value->get<std::string>();
    }
}

void ConfigJsonReader::Read(const Json& object, const char* member, const std::string& path,
                            Engine::Vector2Int& target) {
    if (const Json* value = Find(object, member)) {
        const std::string vectorPath = Member(path, member);
        ExpectObject(*value, vectorPath);
        // Filled apart from target, so an error in y leaves target untouched and a missing
        // coordinate does not inherit target's old one.
        Engine::Vector2Int vector;
        Read(*value, "x", vectorPath, vector.x);
        Read(*value, "y", vectorPath, vector.y);
        target = vector;
    }
}

ConfigJsonReader::Json ConfigJsonReader::FromVector(Engine::Vector2Int vector) {
    return Json{{"x", vector.x}, {"y", vector.y}};
}

}  // namespace Configs
