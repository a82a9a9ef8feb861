/*
 * Fixes the conventions that other code can build on: the order of the grid directions, the order
 * and sign of Euler rotations, the arc taken by interpolation, and the accepted hex colours.
 * Rotations are checked by what they do to a vector or by the angle between them, within a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2Int.h"

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2Int;
using Engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Vector2Int, DirectionsAreUpRightDownLeft) {
    // The index is part of the contract: the directions run clockwise from up, so reordering them
    // changes what each index means.
    EXPECT_EQ(Engine::kDirections[0], Vector2Int(0, 1));
    EXPECT_EQ(Engine::kDirections[1], Vector2Int(1, 0));
    EXPECT_EQ(Engine::kDirections[2], Vector2Int(0, -1));
    EXPECT_EQ(Engine::kDirections[3], Vector2Int(-1, 0));
    EXPECT_EQ(Vector2Int(2, 3) + Vector2Int::Left() * 2, Vector2Int(0, 3));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {60, 0, 0}, {60, 350, 0}, {10, 20, 30}, {300, 45, 270}, {0, 180, 0}};
    for (Vector3 euler : cases) {
        Quaternion q = Quaternion::Euler(euler);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation.
        EXPECT_LT(Quaternion::Angle(q, back), 1e-2f) << euler.x << "," << euler.y << "," << euler.z;
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, EulerComposesZThenXThenY) {
    // Tilting down by x and turning by y: the forward axis ends up pointing down and to the side.
    Vector3 forward = Quaternion::Euler(90, 0, 0) * Vector3::Forward();
    ExpectNear(forward, {0, -1, 0});
    Vector3 turned = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
    ExpectNear(turned, {1, 0, 0});
    // z applies first: rolling the right axis up, then turning about y, leaves it up.
    Vector3 right = Quaternion::Euler(0, 90, 90) * Vector3::Right();
    // In the other order the y turn would take right to (0, 0, -1), and the roll about z would
    // leave it there.
    ExpectNear(right, {0, 1, 0});
}

TEST(Quaternion, SlerpTakesTheShortArc) {
    Quaternion a = Quaternion::Euler(0, 350, 0);
    Quaternion b = Quaternion::Euler(0, 10, 0);
    Vector3 mid = Quaternion::Slerp(a, b, 0.5f).EulerAngles();
    // A result just below zero may come back as 359.9999, so angles from 180 up are shifted by
    // -360 first. The long way round would give 180.
    EXPECT_NEAR(mid.y < 180 ? mid.y : mid.y - 360, 0.0f, 1e-3f);
}

TEST(Color, HexFormsRoundTripAndRejectJunk) {
    auto color = Color::FromHex("#FF800040");
    ASSERT_TRUE(color.has_value());
    EXPECT_FLOAT_EQ(color->r, 1.0f);
    EXPECT_NEAR(color->g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(color->b, 0.0f);
    EXPECT_NEAR(color->a, 64.0f / 255.0f, 1e-6f);
    EXPECT_EQ(color->ToHex(), "#FF800040");
    // The '#' is optional, lower case is accepted, and six digits mean full alpha.
    EXPECT_EQ(Color::FromHex("00ff00")->ToHex(), "#00FF00FF");
    for (const char* junk : {"", "#12345", "#GG0000", "#1234567", "red"})
        EXPECT_FALSE(Color::FromHex(junk)) << junk;
}
