/*
 * Computes eased fractions as pure functions of time and shape, and translates between easings and
 * their names. Evaluate clamps the time and then picks one formula per Ease; the power, elastic
 * and bounce families go through file-local helpers that rely on that clamp. A single constexpr
 * table pairs easings with names, and the listing, naming and parsing functions all draw on it.
 * Nothing here is mutable, so calls need no particular order.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct NamedEase {
    Ease ease;
    std::string_view name;
};

// Rows follow the declaration order of Ease, because All() promises that order and copies it from
// here. The size must grow with the enum: a count larger than the number of rows would leave blank
// entries that read as Linear with an empty name.
constexpr std::array<NamedEase, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// Built at compile time from kNames, so the list of easings cannot drift from the list of names.
constexpr std::array<Ease, kNames.size()> kAll = [] {
    std::array<Ease, kNames.size()> all{};
    for (size_t i = 0; i < kNames.size(); ++i)
        all[i] = kNames[i].ease;
    return all;
}();

// Polynomial easings of degree n: t^n, its mirror, and the two halves joined.
float InPower(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float OutPower(float t, int n) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
// The factor 2^(n-1) makes the halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125,
// and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875, its mirror image.
float InOutPower(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) * 0.5f;
}

// Four parabolas of equal steepness. Since n equals d * d, the first reaches exactly 1 at t = 1/d.
// Each later one is centred on its own span and lifted so that it is 1 at both edges: the second
// bottoms out at 0.75 and rises by n * (0.5/d)^2 = 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic oscillation: amplitude a (at least 1) and period p, with the phase shift s that makes
// the curve meet its end values.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};

// A period of 0 or less selects the default.
ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
    float p = period > 0.0f ? period : defaultPeriod;
    // Below 1 the arcsine further down would be undefined. A quarter period is what that formula
    // gives for amplitude 1, so the two cases join smoothly: a period of 0.3 shifts by 0.075.
    if (amplitude < 1.0f)
        return {1.0f, p, p / 4.0f};
    return {amplitude, p, p / (2.0f * kPi) * std::asin(1.0f / amplitude)};
}

// At u = 0 the shift makes the sine -1/amplitude, so the curve arrives at 1. At the other end the
// decay only shrinks to 1/1024, which is why the ends are returned directly.
float InElastic(float t, ElasticShape e) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float u = t - 1.0f;
    return -(e.amplitude * std::exp2(10.0f * u) * std::sin((u - e.shift) * 2.0f * kPi / e.period));
}

float OutElastic(float t, ElasticShape e) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return e.amplitude * std::exp2(-10.0f * t) * std::sin((t - e.shift) * 2.0f * kPi / e.period) + 1.0f;
}

// Here u runs from -1 to 1, growing up to the middle and decaying after it. At u = 0 the wave is
// -1/amplitude, so both branches give 0.5 and the curve has no jump.
float InOutElastic(float t, ElasticShape e) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float u = 2.0f * t - 1.0f;
    float wave = std::sin((u - e.shift) * 2.0f * kPi / e.period);
    if (u < 0.0f)
        return -0.5f * e.amplitude * std::exp2(10.0f * u) * wave;
    return 0.5f * e.amplitude * std::exp2(-10.0f * u) * wave + 1.0f;
}

// Folds ASCII letters only, independent of the locale. The sizes are compared first because
// std::equal reads as many characters from b as a has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

}  // namespace

float Easing::DefaultParameter(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return 1.0f;
        default:
            return DefaultOvershoot;
    }
}

// Bounce is left alone: it reverses direction but stays between 0 and 1.
Ease Easing::WithoutOvershoot(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::InElastic:
            return Ease::InCubic;
        case Ease::OutBack:
        case Ease::OutElastic:
            return Ease::OutCubic;
        case Ease::InOutBack:
        case Ease::InOutElastic:
            return Ease::InOutCubic;
        default:
            return ease;
    }
}

float Easing::Evaluate(Ease ease, float t, float parameter, float period) {
    const float overshoot = parameter;
    // Keeps the circular easings from taking the square root of a negative number, and holds the
    // end values for times outside the range.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // 2^(10t - 10) is 1/1024 at t = 0, not 0: the ends are pinned.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        // The start is exact, as 1 - 2^0 is 0; only the end needs pinning, where the formula would
        // stop at 1 - 1/1024.
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f)
                return t;
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f) * 0.5f;
        // Dips below 0 before rising: with the default overshoot, t = 0.25 gives about -0.064. An
        // overshoot of 0 leaves plain t^3.
        case Ease::InBack:
            return (overshoot + 1.0f) * t * t * t - overshoot * t * t;
        // InBack mirrored, written in u = t - 1, which runs from -1 to 0; t = 0.75 gives about
        // 1.064.
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
        // Both halves give 0.5 at t = 0.5, whatever the overshoot, because the s terms cancel
        // there.
        case Ease::InOutBack: {
            float s = overshoot * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f)
                return u * u * ((s + 1.0f) * u - s) * 0.5f;
            u -= 2.0f;
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            return InElastic(t, Elastic(parameter, period, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, Elastic(parameter, period, 0.3f));
        case Ease::InOutElastic:
            return InOutElastic(t, Elastic(parameter, period, 0.45f));
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        // Each half plays at double speed and half height. At t = 0.25, OutBounce(0.5) is
        // 0.765625, so the result is (1 - 0.765625) * 0.5, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that is no enumerator, which then eases linearly. Without a default
    // case, compilers can warn when a new Ease has no formula.
    return t;
}

// The view points at a string literal and stays valid for the whole run. The fallback is not a
// table name, so Parse rejects it.
std::string_view Easing::Name(Ease ease) {
    for (const NamedEase& named : kNames) {
        if (named.ease == ease)
            return named.name;
    }
    return "Unknown";
}

// The whole name must match; an empty or padded string finds no row and gives nullopt.
std::optional<Ease> Easing::TryParse(std::string_view name) {
    for (const NamedEase& named : kNames) {
        if (EqualsIgnoringCase(named.name, name))
            return named.ease;
    }
    return std::nullopt;
}

// The message lists the table's names in order, so a mistyped configuration value shows the
// choices.
Ease Easing::Parse(std::string_view name) {
    if (std::optional<Ease> ease = TryParse(name))
        return *ease;
    std::string message = "unknown easing \"" + std::string(name) + "\"; expected one of";
    for (size_t i = 0; i < kNames.size(); ++i)
        message += (i == 0 ? " " : ", ") + std::string(kNames[i].name);
    throw std::invalid_argument(message);
}

std::span<const Ease> Easing::All() {
    return kAll;
}

}  // namespace Engine
