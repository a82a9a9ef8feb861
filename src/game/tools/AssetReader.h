#pragma once
// Typed reads out of one asset file's JSON, each failing with the file and the member's path as the
// asset kind's own error (an AssetLoadError such as ThemeLoadError): the primitives that the theme
// and effect loaders' readers share and build their own reads on.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"

#include "game/tools/MemberPath.h"

namespace Tools {

template <typename Error>
class AssetReader {
public:
    explicit AssetReader(std::string file) : _file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& member, const std::string& problem) const {
        throw Error(_file, member, problem);
    }

    const nlohmann::json& Object(const nlohmann::json& value, const std::string& path) const {
        if (!value.is_object())
            Fail(path, "expected an object");
        return value;
    }

    // Null when the object has no such member.
    const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) const {
        auto found = object.find(std::string(key));
        return found != object.end() ? &*found : nullptr;
    }

    const nlohmann::json& Require(const nlohmann::json& object, const std::string& path,
                                  std::string_view key) const {
        const nlohmann::json* value = Find(object, key);
        if (value == nullptr)
            Fail(MemberPath(path, key), "missing");
        return *value;
    }

    bool Bool(const nlohmann::json& value, const std::string& path) const {
        if (!value.is_boolean())
            Fail(path, "expected true or false");
        return value.get<bool>();
    }

    // Any finite number that a float holds.
    float Float(const nlohmann::json& value, const std::string& path) const {
        if (!value.is_number())
            Fail(path, "expected a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            Fail(path, "out of the range of a float");
        return static_cast<float>(number);
    }

    Engine::Color Color(const nlohmann::json& value, const std::string& path) const {
        std::optional<Engine::Color> color;
        if (value.is_string())
            color = Engine::Color::FromHex(value.get<std::string>());
        if (!color)
            Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *color;
    }

private:
    std::string _file;
};

}  // namespace Tools
