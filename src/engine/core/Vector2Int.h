#pragma once
// Grid vectors: cells, board sizes and swipe directions. x to the right, y upwards.

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Right() { return {1, 0}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }

    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator*(int32_t k) const { return {x * k, y * k}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2Int&) const = default;

    // Manhattan length; for unit directions this is 1.
    constexpr int32_t ManhattanLength() const { return (x < 0 ? -x : x) + (y < 0 ? -y : y); }

    std::string ToString() const {
        // Appending (rather than chaining operator+ on a literal) avoids a false -Wrestrict from GCC 12.
        std::string text = "(";
        text.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
        return text;
    }
};

// The four swipe directions in the game's order: up, right, down, left.
inline constexpr Vector2Int kDirections[4] = {Vector2Int::Up(), Vector2Int::Right(), Vector2Int::Down(),
                                              Vector2Int::Left()};

}  // namespace Engine

template <>
struct std::hash<Engine::Vector2Int> {
    size_t operator()(const Engine::Vector2Int& v) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) |
                                     static_cast<uint32_t>(v.y));
    }
};
