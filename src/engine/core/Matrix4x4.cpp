/*
 * Builds placement and projection matrices and applies, multiplies and inverts them. Elements are
 * reached through the (row, column) accessor, except in the inversion helper, which works on the
 * raw array. The builders start from a default-constructed matrix, which is the identity, and
 * write only the elements that differ; a projection with a different last row has to clear it
 * first. Determinant and inverse share one cofactor routine.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace Engine {

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 r;
    r(0, 3) = offset.x;
    r(1, 3) = offset.y;
    r(2, 3) = offset.z;
    return r;
}

// Expects a unit quaternion; another length brings scaling and skew into the result. Example: 90
// degrees about y has y = w = 0.7071, so yy and wy are 0.5, which gives r(0, 0) = 0, r(0, 2) = 1
// and r(2, 0) = -1: the +z axis turns to +x.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 r;
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Rotate(rotation) * Scale(scale) scales each column; then the translation goes in the last column.
    Matrix4x4 r = Rotate(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row)
            r(row, c) *= s[c];
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the field of view: pi / 360 halves the angle and converts it to radians in
    // one step. For 90 degrees, tan(45 degrees) = 1 and f = 1.
    const float f = 1.0f / std::tan(verticalFovDegrees * std::numbers::pi_v<float> / 360.0f);
    Matrix4x4 r;
    // Clears the identity's 1 at (3, 3), which would otherwise be added to the resulting w.
    r.m.fill(0);
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two terms send the near plane to -1 and the far plane to 1 after the divide. With near
    // 1 and far 3 they are -2 and -3: z = -1 gives 2 - 3 = -1 over w = 1, and z = -3 gives 6 - 3 =
    // 3 over w = 3, which is 1.
    r(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w equal to -z, the distance in front of the viewer, so the later divide shrinks far
    // things.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    // Negative because the view looks along -z. With near 1 and far 3 the scale is -1 and the
    // offset -2, so z = -1 maps to -1 and z = -3 to 1; w stays 1.
    r(2, 2) = -2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

// The product applies `o` first and this matrix second, so the order of the operands matters. The
// sums go to a separate matrix, as both inputs are still being read.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * o(k, c);
            r(row, c) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // The divide needs a nonzero w; under a perspective matrix w is 0 for points in the viewer's
    // own plane, and the result is then not finite.
    return Vector3{r.x, r.y, r.z} / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row)
            r(row, c) = (*this)(c, row);
    }
    return r;
}

namespace {

// Cofactor expansion over the 2x2 sub-determinants of the first two and last two rows. It reads the
// storage as a row-major matrix, which is the transpose; the transpose of the inverse written back
// in the same order is the inverse in column-major order, so the layout needs no conversion.
// Writes the adjugate into `inv` and returns the determinant.
float Adjugate(const std::array<float, 16>& m, std::array<float, 16>& inv) {
    auto a = [&m](int i, int j) { return m[static_cast<size_t>(i * 4 + j)]; };
    auto b = [&inv](int i, int j) -> float& { return inv[static_cast<size_t>(i * 4 + j)]; };
    // s0 to s5 are the 2x2 determinants of rows 0 and 1 for the column pairs 01, 02, 03, 12, 13,
    // 23; c0 to c5 are those of rows 2 and 3 in the same order.
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);

    b(0, 0) = a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3;
    b(0, 1) = -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3;
    b(0, 2) = a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3;
    b(0, 3) = -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3;
    b(1, 0) = -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1;
    b(1, 1) = a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1;
    b(1, 2) = -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1;
    b(1, 3) = a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1;
    b(2, 0) = a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0;
    b(2, 1) = -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0;
    b(2, 2) = a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0;
    b(2, 3) = -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0;
    b(3, 0) = -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0;
    b(3, 1) = a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0;
    b(3, 2) = -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0;
    b(3, 3) = a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0;
    // Each s is paired with the c of the two columns it leaves out, hence the opposite numbering.
    // For the identity only s0 and c5 are nonzero, and the sum is 1.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

}  // namespace

float Matrix4x4::Determinant() const {
    std::array<float, 16> adjugate;
    // A matrix and its transpose have the same determinant, so the storage order makes no
    // difference here.
    return Adjugate(m, adjugate);
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4 r;
    const float det = Adjugate(m, r.m);
    // Only an exact zero or a non-finite determinant counts as singular; a tiny one is still
    // inverted, with large elements. For Scale(2, 2, 2) the determinant is 8 and the first
    // adjugate element 4, giving 0.5.
    if (det == 0.0f || !std::isfinite(det)) {
        r.m.fill(0);
        return r;
    }
    const float inverseDet = 1.0f / det;
    for (float& v : r.m)
        v *= inverseDet;
    return r;
}

}  // namespace Engine
