/*
 * Checks tweens that move, rotate and scale a scene object's transform, in world and in local
 * space. Tests start tweens on the fixture's runner, step time with Run and compare the transform
 * with values worked out by hand or taken from the easing function. The last two cover how such
 * tweens end early: when the object they write to is destroyed, when a linked owner is destroyed,
 * or when they are killed by target.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

#include "TweenTestSupport.h"

using namespace Engine;
using TweenTests::RunnerTest;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // The tolerance holds for each axis by itself, not for the distance. A NaN component fails,
    // because comparing with NaN gives false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Degrees between two orientations.
float Apart(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

class TransformTweenTest : public RunnerTest {
protected:
    // Members are initialised in declaration order and each one here needs the one before it, so
    // the order must stay. The runner sits in the base class, so it is built before the scene and
    // destroyed after it.
    Scene scene;
    std::shared_ptr<GameObject> parent = scene.CreateGameObject("parent");
    std::shared_ptr<GameObject> object = parent->CreateChild("object");
    // A plain reference does not keep the object alive: a test that drops object must not use it
    // afterwards.
    Transform& transform = object->Transform();
};

}  // namespace

TEST_F(TransformTweenTest, PositionLocalPositionAndScale) {
    parent->Transform().SetPosition({10, 0, 0});
    // The end is a world position. Half way from (10, 0, 0) to (12, 0, 4) is (11, 0, 2), which
    // under the parent at x = 10 is (1, 0, 2) locally.
    runner.Move(transform, {12, 0, 4}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(Near(transform.Position(), {11, 0, 2}));
    EXPECT_TRUE(Near(transform.LocalPosition(), {1, 0, 2}));
    Run(0.5f);
    // The world move ended at local (2, 0, 4), so half way to (0, 2, 0) is (1, 1, 2). The scale
    // tween runs beside it on the same transform.
    runner.LocalMove(transform, {0, 2, 0}, 1.0f).SetEase(Ease::Linear);
    runner.Scale(transform, 3.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(Near(transform.LocalPosition(), {1, 1, 2}));
    EXPECT_TRUE(Near(transform.LocalScale(), {2, 2, 2}));
    Run(0.5f);
    // The offset counts from world (10, 2, 0) and ends at (10, 2, 1), which is local (0, 2, 1).
    runner.Move(transform, {0, 0, 1}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Run(1.0f);
    EXPECT_TRUE(Near(transform.LocalPosition(), {0, 2, 1}));
}

TEST_F(TransformTweenTest, RotationTakesTheShortWayUnlessAskedForTheFullTurn) {
    transform.SetLocalEulerAngles({0, 0, 350});
    // The short way from 350 to 10 is 20 degrees, so a quarter of the time is worth 5 degrees.
    runner.LocalRotate(transform, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Identity()), 0.01f);  // through 0, not 180
    Run(0.25f);
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Euler(0, 0, 5)), 0.01f);
    Run(0.25f);
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Euler(0, 0, 10)), 0.01f);

    transform.SetLocalEulerAngles({0, 0, 350});
    // The full way is -340 degrees, and half of it takes 350 to 180.
    runner.LocalRotate(transform, {0, 0, 10}, 1.0f, RotateMode::FullRotation).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Euler(0, 0, 180)), 0.01f);  // 350 down to 10
    Run(0.5f);

    // World rotation under a turned parent ends at the world orientation asked for.
    parent->Transform().SetLocalEulerAngles({0, 90, 0});
    // The default easing will do here, since the orientation is checked at the end alone.
    runner.Rotate(transform, {30, 45, 0}, 1.0f);
    Run(1.0f);
    EXPECT_LT(Apart(transform.Rotation(), Quaternion::Euler(30, 45, 0)), 0.01f);
}

TEST_F(TransformTweenTest, OvershootingEaseRotatesPastTheEnd) {
    transform.SetLocalEulerAngles({10, 0, 0});
    runner.LocalRotate(transform, {0, 0, 0}, 1.0f).SetEase(Ease::OutBack);
    Run(0.5f);
    // OutBack is above 1 at half time: the rotation has gone past 0 to the other side.
    float past = 10.0f * (Easing::Evaluate(Ease::OutBack, 0.5f) - 1.0f);
    // With an eased value e the angle is 10 * (1 - e), which is -past once e is above 1.
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Euler(-past, 0, 0)), 0.01f);
}

TEST_F(TransformTweenTest, IncrementalFullTurns) {
    // A button's spin: -360 degrees relative to its angles, four times, out-quint.
    transform.SetLocalEulerAngles({0, 0, 20});
    Quaternion start = transform.LocalRotation();
    runner.LocalRotate(transform, {0, 0, -360}, 0.5f, RotateMode::FullRotation)
        .SetRelative()
        .SetLoops(4, LoopType::Incremental)
        .SetEase(Ease::OutQuint);
    Run(0.75f);  // half-way through the second turn
    float turned = 360.0f * (1.0f + Easing::Evaluate(Ease::OutQuint, 0.5f));
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Euler(0, 0, 20 - turned)), 0.01f);
    // Out-quint gives 1 - 0.5^5 = 0.96875 at half time, so the second turn is 11.25 degrees short
    // of the start. This shows that the tween really is in mid-turn.
    EXPECT_GT(Apart(transform.LocalRotation(), start), 10.0f);
    Run(1.25f);
    EXPECT_LT(Apart(transform.LocalRotation(), start), 0.01f);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, BlendableMovesAndRotationsAddUp) {
    runner.LocalMove(transform, {2, 0, 0}, 1.0f).SetRelative().SetBlendable().SetEase(Ease::Linear);
    runner.LocalMove(transform, {0, 0, 3}, 0.5f).SetRelative().SetBlendable().SetEase(Ease::Linear);
    runner.LocalRotate(transform, {0, 0, 30}, 1.0f).SetRelative().SetBlendable();
    runner.LocalRotate(transform, {0, 0, 60}, 0.5f).SetRelative().SetBlendable();
    Run(0.5f);
    // The first move is half done and adds 1 on x; the second has ended and its 3 on z stays.
    EXPECT_TRUE(Near(transform.LocalPosition(), {1, 0, 3}));
    Run(0.5f);
    EXPECT_TRUE(Near(transform.LocalPosition(), {2, 0, 3}));
    EXPECT_LT(Apart(transform.LocalRotation(), Quaternion::Euler(0, 0, 90)), 0.01f);
}

TEST_F(TransformTweenTest, DestroyedObjectStopsItsTweensSafely) {
    int completed = 0, killed = 0;
    Tween move =
        runner.Move(transform, {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Tween scale = runner.Scale(transform, 0.0f, 1.0f);
    Run(0.25f);
    // Both tweens end within this call, with no tick in between, and the kill callback runs
    // without the completion.
    object->Destroy();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(killed, 1);
    object.reset();  // the object's memory goes: a tween that still wrote to it would fail under ASan
    Run(1.0f);
    EXPECT_EQ(completed, 0);

    // A tween on an object that is already destroyed never starts.
    std::shared_ptr<GameObject> gone = scene.CreateGameObject("gone");
    // The shared pointer keeps the destroyed object's memory, so its transform can still be read
    // below.
    gone->Destroy();
    Vector3 before = gone->Transform().LocalScale();
    Tween late = runner.Scale(gone->Transform(), 0.0f, 0.5f);
    EXPECT_FALSE(late.IsActive());
    Run(1.0f);
    EXPECT_EQ(gone->Transform().LocalScale(), before);
}

TEST_F(TransformTweenTest, LinkToAnObjectAndKillTweensOfATarget) {
    std::shared_ptr<GameObject> owner = scene.CreateGameObject("owner");
    Tween value = TweenX(0, 1, 1.0f).SetLink(*owner);
    Tween move = runner.LocalMove(transform, {1, 0, 0}, 1.0f);
    Tween scale = runner.Scale(transform, 2.0f, 1.0f);
    Tween other = TweenX(0, 1, 1.0f).SetTarget(&x);
    Run(0.25f);
    // The address of the transform is the target of both the move and the scale, hence 2. The
    // tween with target &x is left alone.
    EXPECT_EQ(runner.KillTweensOf(&transform), 2u);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(other.IsActive());
    owner->Destroy();
    EXPECT_FALSE(value.IsActive());
    EXPECT_TRUE(other.IsActive());
}
