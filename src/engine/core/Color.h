#pragma once
// Linear RGBA colour with float channels in [0, 1] (values outside are allowed, as HDR tints).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }

    // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' optional); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA", channels clamped to [0, 1].
    std::string ToHex() const;
};

}  // namespace Engine
