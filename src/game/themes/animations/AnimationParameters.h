#pragma once
// Typed reads of one animation's authored parameters (the members of its object in the theme file
// besides "type"). Every problem is a ThemeLoadError naming the theme file and the member's path, e.g.
// "animator.themeEffects[0].delay". A parameter the animation reads with a fallback may be left out.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/tween/Easing.h"

namespace Themes {

class AnimationParameters {
public:
    // `path` is where the animation's object sits in the file.
    AnimationParameters(const nlohmann::json& parameters, std::string file, std::string path);

    bool Has(std::string_view key) const;
    float Float(std::string_view key) const;
    float Float(std::string_view key, float fallback) const;
    // A finite number of at least zero.
    float Seconds(std::string_view key) const;
    float Seconds(std::string_view key, float fallback) const;
    // [min, max] seconds with 0 <= min <= max, as x and y.
    Engine::Vector2 Range(std::string_view key) const;
    Engine::Vector3 Vector3(std::string_view key) const;
    Engine::Color Color(std::string_view key) const;
    std::string String(std::string_view key) const;
    // A list of names; absent reads as empty.
    std::vector<std::string> Names(std::string_view key) const;
    // An easing by name ("InOutSine"); absent reads as the fallback.
    Engine::Ease Ease(std::string_view key, Engine::Ease fallback) const;
    // A non-empty list of easings by name.
    std::vector<Engine::Ease> Eases(std::string_view key) const;

    // The parameters of a nested object (a material), with member paths below this one's.
    AnimationParameters Object(std::string_view key) const;

    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

private:
    const nlohmann::json& Require(std::string_view key) const;
    float Number(const nlohmann::json& value, const std::string& member) const;
    std::string Member(std::string_view key) const;

    const nlohmann::json& _parameters;
    std::string _file;
    std::string _path;
};

}  // namespace Themes
