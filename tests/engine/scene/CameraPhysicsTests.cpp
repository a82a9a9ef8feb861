/*
 * Checks that camera rays, projection and physics raycasts agree on the same geometry. Cameras
 * turn viewport or screen positions into world rays; the tests either cast those rays at a ground
 * plane, compare their directions, or project points on them back to the viewport. The raycast
 * part uses a fixed ray and simple colliders to pin down ordering, distance limits, normals and
 * what is skipped. Expected values come from hand geometry, so moving an object or a ray means
 * working them out again.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Physics.h"
#include "engine/scene/PlaneCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;

class CameraTest : public ::testing::Test {
protected:
    // Angles are in degrees. The local handle to the object ends here, and the scene keeps the
    // object alive for the returned camera.
    std::shared_ptr<Camera> MakeCamera(Vector3 position, Vector3 euler) {
        auto object = scene.CreateGameObject("Main Camera");
        object->Transform().SetPosition(position);
        object->Transform().SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }

    Scene scene;
    // Must be declared after the scene, since its initializer already creates an object in it.
    // With the default transform the plane passes through the origin and faces up.
    std::shared_ptr<GameObject> ground = [this] {
        auto object = scene.CreateGameObject("Ground");
        object->AddComponent<PlaneCollider>();
        return object;
    }();
};

TEST_F(CameraTest, CentreRayOfATiltedCameraHitsTheGroundBelowIt) {
    // Ten up, ten back and pitched down by 45 degrees, the camera looks along (0, -1, 1) and
    // straight at the origin, sqrt(200) or about 14.14 units away.
    auto camera = MakeCamera({0, 10, -10}, {45, 0, 0});
    const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_TRUE(Near(ray.direction, Vector3{0, -1, 1}.Normalized()));

    auto hit = Physics::Raycast(scene, ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(Near(hit->point, {0, 0, 0}));
    // The ray starts on the near plane.
    EXPECT_NEAR(hit->distance, std::sqrt(200.0f) - camera->NearClipPlane(), 1e-3f);
    EXPECT_TRUE(Near(hit->normal, {0, 1, 0}));
    EXPECT_EQ(hit->collider, ground->GetComponent<PlaneCollider>());

    // The upper edge of the view looks further away, the lower edge nearer, both on the centre line.
    auto far = Physics::Raycast(scene, camera->ViewportPointToRay({0.5f, 1.0f, 0}));
    auto near = Physics::Raycast(scene, camera->ViewportPointToRay({0.5f, 0.0f, 0}));
    // Both results are optional, so they have to be present before the points are read. The upper
    // ray meets the ground only while half the vertical field of view is below the 45 degree
    // pitch.
    ASSERT_TRUE(far && near);
    // The centre ray lands on z = 0, so the sign of z tells further from nearer.
    EXPECT_GT(far->point.z, 0.0f);
    EXPECT_LT(near->point.z, 0.0f);
    EXPECT_NEAR(far->point.x, 0.0f, 1e-4f);
}

TEST_F(CameraTest, BoardCameraTurnedAboutTheOriginStillAimsAtIt) {
    // Straight down from (0, d, 0), then turned 10 degrees about the world x axis through the origin.
    const float distance = 5.0f / std::tan(0.7f * 32.20423f * 3.1415927f / 180.0f);
    // The distance comes to about 12.05 units.
    auto camera = MakeCamera({0, distance, 0}, {90, 0, 0});
    // The turn has to change the camera's position and its orientation together. With only one of
    // them changed, the centre ray would no longer pass through the origin.
    camera->Transform().RotateAround({0, 0, 0}, {1, 0, 0}, -10);
    auto hit = Physics::Raycast(scene, camera->ViewportPointToRay({0.5f, 0.5f, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(Near(hit->point, {0, 0, 0}, 1e-3f));
}

TEST_F(CameraTest, ScreenPixelsCountFromTheBottomLeft) {
    auto camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // With 90 degrees the half height of the view at depth 1 is tan(45) = 1, and the half width
    // equals the aspect, 1080 / 1920 = 0.5625. The corner directions below are therefore (±0.5625,
    // ±1, 1) before normalizing.
    camera->SetFieldOfView(90);
    const Vector2 screen{1080, 1920};
    camera->SetAspect(screen.x / screen.y);

    const Ray centre = camera->ScreenPointToRay({540, 960}, screen);
    EXPECT_TRUE(Near(centre.direction, {0, 0, 1}));
    const Ray bottomLeft = camera->ScreenPointToRay({0, 0}, screen);
    EXPECT_TRUE(Near(bottomLeft.direction, Vector3{-camera->Aspect(), -1, 1}.Normalized()));
    // The screen size itself serves as the pixel position of the top right corner.
    const Ray topRight = camera->ScreenPointToRay(screen, screen);
    EXPECT_TRUE(Near(topRight.direction, Vector3{camera->Aspect(), 1, 1}.Normalized()));
}

TEST_F(CameraTest, ViewportRaysAndProjectionAgree) {
    // Turned about all three axes and away from the origin, so that a wrong sign or rotation order
    // cannot cancel out.
    auto camera = MakeCamera({3, 7, -4}, {35, -20, 5});
    camera->SetAspect(9.0f / 16.0f);
    for (bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        for (Vector3 viewport :
             {Vector3{0.5f, 0.5f, 0}, Vector3{0, 0, 0}, Vector3{1, 1, 0}, Vector3{0.2f, 0.9f, 0}}) {
            const Ray ray = camera->ViewportPointToRay(viewport);
            // Rays begin on the near plane in both projections, perspective and orthographic.
            EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
            // Two distances, because every point along the ray has to project to the same viewport
            // position, not just one that happens to fit.
            for (float along : {1.0f, 25.0f}) {
                const Vector3 seen = camera->WorldToViewportPoint(ray.GetPoint(along));
                EXPECT_NEAR(seen.x, viewport.x, 1e-4f) << orthographic << " at " << along;
                EXPECT_NEAR(seen.y, viewport.y, 1e-4f) << orthographic << " at " << along;
            }
        }
    }
    // Depth is measured along the camera's forward axis; behind the camera it is negative.
    const Vector3 forward = camera->Transform().Forward();
    // The loop leaves the camera orthographic, so both depths are read in that mode.
    EXPECT_NEAR(camera->WorldToViewportPoint(Vector3{3, 7, -4} + forward * 12).z, 12.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint(Vector3{3, 7, -4} - forward * 2).z, -2.0f, 1e-4f);
}

class RaycastTest : public ::testing::Test {
protected:
    // The collider keeps its default size, a unit cube about the object's position, so its faces
    // lie 0.5 away from the centre. Without a parent the object becomes a root of the scene.
    std::shared_ptr<GameObject> AddBox(const char* name, Vector3 position, Transform* parent = nullptr) {
        auto object = scene.CreateGameObject(name, parent);
        object->Transform().SetPosition(position);
        object->AddComponent<BoxCollider>();
        return object;
    }

    Scene scene;
    // Along +z from z = -10, at the height of the boxes.
    Ray ray{{0, 0, -10}, {0, 0, 1}};
};

TEST_F(RaycastTest, NearestBoxFirstAndSkippedColliders) {
    auto group = scene.CreateGameObject("group");
    // Created before the near box, so that hits listed in order of creation would come out the
    // wrong way round.
    auto farBox = AddBox("far", {0, 0, 5}, &group->Transform());
    auto nearBox = AddBox("near", {0, 0, 2});
    // A ground plane below, parallel to the ray: never hit.
    scene.CreateGameObject("ground")->AddComponent<PlaneCollider>()->Transform().SetPosition({0, -1, 0});

    auto hits = Physics::RaycastAll(scene, ray);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0].collider->Owner(), nearBox.get());
    // The near box at z = 2 has its front face at 1.5, which is 11.5 from the start at -10. The
    // far one at 5 has it at 4.5, hence 14.5 below.
    EXPECT_NEAR(hits[0].distance, 11.5f, 1e-4f);
    EXPECT_TRUE(Near(hits[0].point, {0, 0, 1.5f}));
    EXPECT_TRUE(Near(hits[0].normal, {0, 0, -1}));
    EXPECT_EQ(&hits[1].collider->Owner(), farBox.get());
    EXPECT_NEAR(hits[1].distance, 14.5f, 1e-4f);
    EXPECT_EQ(&Physics::Raycast(scene, ray)->collider->Owner(), nearBox.get());

    // A limit of 11 ends short of the first face at 11.5, and one of 12 lies between the two
    // boxes.
    EXPECT_FALSE(Physics::Raycast(scene, ray, 11.0f).has_value());
    EXPECT_EQ(Physics::RaycastAll(scene, ray, 12.0f).size(), 1u);

    nearBox->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(&Physics::Raycast(scene, ray)->collider->Owner(), farBox.get());
    // Deactivating the parent is enough to take the child's collider out, though the child itself
    // is untouched.
    group->SetActive(false);  // the far box's parent
    EXPECT_FALSE(Physics::Raycast(scene, ray).has_value());
    nearBox->Destroy();
    EXPECT_FALSE(Physics::Raycast(scene, ray).has_value());
}

TEST_F(RaycastTest, BoxFollowsItsTransformAndIsNotHitFromInside) {
    auto box = AddBox("turned", {0, 0, 5});
    box->Transform().SetEulerAngles({0, 45, 0});
    // Half extents become 1, 0.5 and 2. The uneven scale also checks that the normal stays
    // perpendicular to its face and of unit length.
    box->Transform().SetLocalScale({2, 1, 4});
    // Off-centre, the ray meets the face that was local +x: 1 unit from the centre along its normal.
    const Vector3 normal{std::sqrt(0.5f), 0, -std::sqrt(0.5f)};
    const Ray offCentre{{0.3f, 0, -10}, {0, 0, 1}};
    auto hit = Physics::Raycast(scene, offCentre);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(Near(hit->normal, normal));
    // The ray enters at z = 5 + 0.3 - sqrt(2), about 3.886. The offset (0.3, 0, -1.114) projected
    // on the normal gives 0.212 + 0.788 = 1, half of the x scale.
    EXPECT_NEAR(Vector3::Dot(hit->point - Vector3{0, 0, 5}, normal), 1.0f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 0.3f, 1e-5f);

    // A ray above the box misses; one starting inside it does not count.
    EXPECT_FALSE(Physics::Raycast(scene, Ray{{0.3f, 0.6f, -10}, {0, 0, 1}}).has_value());
    EXPECT_FALSE(Physics::Raycast(scene, Ray{{0, 0, 5}, {0, 0, 1}}).has_value());
    // Scaled flat (mid scale tween), there is nothing to hit.
    box->Transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(Physics::Raycast(scene, offCentre).has_value());
}

TEST_F(RaycastTest, PlaneHitFromEitherSideButNotBehindTheRay) {
    auto slope = scene.CreateGameObject("slope");
    slope->Transform().SetPosition({0, 2, 0});
    slope->Transform().SetEulerAngles({0, 0, 45});  // its up leans towards -x
    slope->AddComponent<PlaneCollider>();
    const Vector3 up = slope->Transform().Up();

    // At x = 0 the ray runs through the slope's own position, which is on the plane whatever its
    // tilt, so the hit point is known without solving for it.
    auto fromAbove = Physics::Raycast(scene, Ray{{0, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(fromAbove.has_value());
    EXPECT_TRUE(Near(fromAbove->point, {0, 2, 0}));
    EXPECT_TRUE(Near(fromAbove->normal, up));
    auto fromBelow = Physics::Raycast(scene, Ray{{0, -10, 0}, {0, 1, 0}});
    ASSERT_TRUE(fromBelow.has_value());
    // The reported normal faces the side the ray came from, so from below it is the reverse of the
    // plane's up.
    EXPECT_TRUE(Near(fromBelow->normal, -up));
    EXPECT_FALSE(Physics::Raycast(scene, Ray{{0, 10, 0}, {0, 1, 0}}).has_value());
}

}  // namespace
}  // namespace Engine
