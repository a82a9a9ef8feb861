/*
 * Checks the matrix type against independent maths: quaternion and vector arithmetic for
 * transforms, the identity for inverses, and known frustum points for projections. The tests share
 * no state. Comparisons use a small tolerance, except where a result has to be exactly zero.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Matrix4x4.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;

TEST(Matrix4x4Test, TrsIsColumnMajorAndMatchesTheQuaternion) {
    // Three different angles, with a scale that differs per axis, so that a transposed matrix or a
    // wrong order of steps would change the result.
    const Quaternion rotation = Quaternion::Euler(20, -35, 50);
    const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, rotation, {2, 3, 4});
    // The translation sits in the last column, which is the last four floats as uploaded.
    EXPECT_FLOAT_EQ(trs.m[12], 1);
    EXPECT_FLOAT_EQ(trs.m[13], 2);
    EXPECT_FLOAT_EQ(trs.m[14], 3);
    EXPECT_FLOAT_EQ(trs.m[15], 1);
    const Vector3 p{0.5f, -1, 2};
    // A point is scaled, rotated and then moved. MultiplyVector on the next line leaves out the
    // move, as suits a direction.
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), Vector3{1, 2, 3} + rotation * Vector3::Scale({2, 3, 4}, p)));
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale({2, 3, 4}, p)));
    EXPECT_TRUE(
        Near((Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale({2, 3, 4}))
                 .MultiplyPoint3x4(p),
             trs.MultiplyPoint3x4(p)));
}

TEST(Matrix4x4Test, InverseUndoesAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS({4, -2, 7}, Quaternion::Euler(33, 12, -80), {0.5f, 2, 3});
    m(3, 0) = 0.1f;  // a projective row too, so the whole formula is exercised
    m(3, 2) = -0.2f;
    const Matrix4x4 product = m * m.Inverse();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    }
    // The determinant of a pure scale is the product of its factors: 2 * 3 * 4 = 24.
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);

    // Flattening y gives a determinant of 0, so no inverse exists. The result is then a matrix of
    // zeros, not infinities or NaN.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    for (float v : flat.Inverse().m)
        EXPECT_EQ(v, 0.0f);
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fov = 60, aspect = 2, nearPlane = 0.5f, farPlane = 100;
    const Matrix4x4 projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // The field of view is the full vertical angle, so the half angle is 30 degrees and its
    // tangent about 0.577. The near corner is then about 0.289 up and, with aspect 2, 0.577
    // across.
    const float tanHalf = std::tan(30.0f * 3.1415927f / 180.0f);
    // The camera looks along -z, so the plane distances are positive while the points have
    // negative z.
    EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, -nearPlane}), {0, 0, -1}));
    EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, -farPlane}), {0, 0, 1}, 1e-3f));
    // The top right corner of the near plane.
    EXPECT_TRUE(
        Near(projection.MultiplyPoint({tanHalf * nearPlane * aspect, tanHalf * nearPlane, -nearPlane}),
             {1, 1, -1}));

    // Bounds are left, right, bottom, top, near, far. The points tested are opposite corners of
    // that box, one on each depth plane.
    const Matrix4x4 ortho = Matrix4x4::Orthographic(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, -2, -1}), {1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, 2, -11}), {-1, 1, 1}));
}

}  // namespace
}  // namespace Engine
