#pragma once
// A 4x4 float matrix for placements and projections, stored column-major (the layout OpenGL
// uploads directly). Vectors are columns: a point p maps to M * p.

#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Engine {

struct Matrix4x4 {
    // Element (row r, column c) is m[c * 4 + r].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Translate(position) * Rotate(rotation) * Scale(scale).
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // OpenGL clip space (x, y, z in [-1, 1] after the divide) for a view space that looks along -z.
    static Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);

    constexpr float operator()(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    constexpr float& operator()(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4&) const = default;

    // Full projective transform of a point: M * (p, 1), divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform of a point: the upper 3x4 part only (no divide).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // The upper 3x3 part applied to a direction (no translation).
    Vector3 MultiplyVector(Vector3 vector) const;

    Matrix4x4 Transposed() const;
    // The inverse; a singular matrix yields the zero matrix (check Determinant() when that matters).
    Matrix4x4 Inverse() const;
    float Determinant() const;
};

}  // namespace Engine
