#pragma once
// The 2-D types of the UI: rectangles (x, y of the lower left corner, width, height; y up) and affine
// maps (rotation, scale and translation) from an element's local space to screen pixels.

#include <algorithm>
#include <cmath>

#include "engine/core/Vector.h"

namespace Engine::UI {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// [a c tx; b d ty]: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static constexpr Affine2 Scale(Vector2 scale) { return {scale.x, 0, 0, scale.y, 0, 0}; }
    static Affine2 Rotation(float degrees) {
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const float cosine = std::cos(radians), sine = std::sin(radians);
        return {cosine, sine, -sine, cosine, 0, 0};
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse map; a collapsed map (a scale of zero) maps everything to its translation's origin.
    Affine2 Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f)
            return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // How much the map scales lengths on average (for sizes that do not rotate).
    float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }
};

// The axis-aligned box around four points.
inline Rect BoundsOf(const Vector2 (&corners)[4]) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace Engine::UI
