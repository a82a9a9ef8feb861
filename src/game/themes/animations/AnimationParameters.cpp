/*
 * Turns members of one JSON object into checked values, throwing a ThemeLoadError at the first
 * problem. A read finds its member through Require, checks its shape, then converts it; numbers,
 * alone or inside arrays, pass through Number, and Member builds the path an error names. The
 * fallback overloads ask Has first, so a fallback covers an absent member but not a malformed one.
 * The JSON is held by reference, so it must outlive this reader and the nested ones Object makes.
 */
#include "game/themes/animations/AnimationParameters.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "game/themes/ThemeLoadError.h"
#include "game/tools/MemberPath.h"

namespace Themes {

using nlohmann::json;

AnimationParameters::AnimationParameters(const json& parameters, std::string file, std::string path)
    : _parameters(parameters), _file(std::move(file)), _path(std::move(path)) {}

void AnimationParameters::Fail(std::string_view key, const std::string& problem) const {
    throw ThemeLoadError(_file, Member(key), problem);
}

// An empty key stands for the object itself, so Fail with an empty key reports the object's own
// path.
std::string AnimationParameters::Member(std::string_view key) const {
    return key.empty() ? _path : Tools::MemberPath(_path, key);
}

// A member set to null still counts as present, so it fails its type check rather than taking the
// fallback. When the parameters are not an object, every key reads as absent.
bool AnimationParameters::Has(std::string_view key) const {
    return _parameters.is_object() && _parameters.contains(std::string(key));
}

const json& AnimationParameters::Require(std::string_view key) const {
    if (!Has(key))
        Fail(key, "missing");
    return _parameters.at(std::string(key));
}

float AnimationParameters::Number(const json& value, const std::string& member) const {
    if (!value.is_number())
        throw ThemeLoadError(_file, member, "expected a number");
    // Checked as a double before narrowing, because converting a value beyond float's range is
    // undefined: 1e39 is a finite double but exceeds the float maximum of about 3.4e38.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        throw ThemeLoadError(_file, member, "out of the range of a float");
    return static_cast<float>(number);
}

float AnimationParameters::Float(std::string_view key) const {
    return Number(Require(key), Member(key));
}

float AnimationParameters::Float(std::string_view key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}

float AnimationParameters::Seconds(std::string_view key) const {
    const float seconds = Float(key);
    if (seconds < 0)
        Fail(key, "must not be negative");
    return seconds;
}

float AnimationParameters::Seconds(std::string_view key, float fallback) const {
    return Has(key) ? Seconds(key) : fallback;
}

Engine::Vector2 AnimationParameters::Range(std::string_view key) const {
    const json& value = Require(key);
    if (!value.is_array() || value.size() != 2)
        Fail(key, "expected [min, max]");
    // Number names the element's index in its errors and rejects NaN, which would otherwise slip
    // past the comparisons below.
    const Engine::Vector2 range{Number(value[0], Tools::ElementPath(Member(key), 0)),
                                Number(value[1], Tools::ElementPath(Member(key), 1))};
    // [0.2, 0.5] and [0.3, 0.3] pass, while [0.5, 0.2] fails. With min at least zero and max no
    // smaller, max needs no sign check.
    if (range.x < 0 || range.y < range.x)
        Fail(key, "expected [min, max] with 0 <= min <= max");
    return range;
}

Engine::Vector3 AnimationParameters::Vector3(std::string_view key) const {
    const json& value = Require(key);
    if (!value.is_array() || value.size() != 3)
        Fail(key, "expected [x, y, z]");
    return {Number(value[0], Tools::ElementPath(Member(key), 0)),
            Number(value[1], Tools::ElementPath(Member(key), 1)),
            Number(value[2], Tools::ElementPath(Member(key), 2))};
}

Engine::Color AnimationParameters::Color(std::string_view key) const {
    const json& value = Require(key);
    std::optional<Engine::Color> color;
    if (value.is_string())
        color = Engine::Color::FromHex(value.get<std::string>());
    // Empty both for a non-string and for text FromHex cannot parse. Fail never returns, so the
    // dereference below always has a value.
    if (!color)
        Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *color;
}

std::string AnimationParameters::String(std::string_view key) const {
    const json& value = Require(key);
    if (!value.is_string() || value.get<std::string>().empty())
        Fail(key, "expected a name");
    return value.get<std::string>();
}

std::vector<std::string> AnimationParameters::Names(std::string_view key) const {
    if (!Has(key))
        return {};
    const json& value = Require(key);
    if (!value.is_array())
        Fail(key, "expected a list of names");
    std::vector<std::string> names;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string() || value[i].get<std::string>().empty())
            throw ThemeLoadError(_file, Tools::ElementPath(Member(key), i), "expected a name");
        names.push_back(value[i].get<std::string>());
    }
    return names;
}

Engine::Ease AnimationParameters::Ease(std::string_view key, Engine::Ease fallback) const {
    if (!Has(key))
        return fallback;
    const std::string name = String(key);
    const std::optional<Engine::Ease> ease = Engine::Easing::TryParse(name);
    if (!ease)
        Fail(key, "no easing is named '" + name + "'");
    return *ease;
}

std::vector<Engine::Ease> AnimationParameters::Eases(std::string_view key) const {
    const std::vector<std::string> names = Names(key);
    // Names returns an empty list for an absent member and for [], so both fail here.
    if (names.empty())
        Fail(key, "expected a list of easing names");
    std::vector<Engine::Ease> eases;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::optional<Engine::Ease> ease = Engine::Easing::TryParse(names[i]);
        // Names keeps every element or throws, so i is also the index in the JSON array.
        if (!ease)
            throw ThemeLoadError(_file, Tools::ElementPath(Member(key), i),
                                 "no easing is named '" + names[i] + "'");
        eases.push_back(*ease);
    }
    return eases;
}

AnimationParameters AnimationParameters::Object(std::string_view key) const {
    const json& value = Require(key);
    if (!value.is_object())
        Fail(key, "expected an object");
    return AnimationParameters(value, _file, Member(key));
}

}  // namespace Themes
