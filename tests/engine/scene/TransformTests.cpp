/*
 * Checks how local placements combine along a parent chain, and how world setters and reparenting
 * convert back to local values. Tests place objects in a real scene and compare world results with
 * values worked out by hand, or send a point out and back. Later tests cover which parents are
 * refused and how the sibling list is reordered. Comparisons allow a tolerance, wider where long
 * chains or Euler angles build up rounding error.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;

// All three values are local, relative to the parent; for a root object they are the world values
// too.
struct Placement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

void Place(Transform& transform, const Placement& placement) {
    transform.SetLocalPosition(placement.position);
    transform.SetLocalEulerAngles(placement.euler);
    transform.SetLocalScale(placement.scale);
}

struct ChildPointCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    Placement parent;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

class ChildPositionTest : public ::testing::TestWithParam<ChildPointCase> {};

// The last case shows the order of steps. The child at (1, 0, 0) is scaled by 2 to (2, 0, 0),
// turned about y to (0, 0, -2), and moved by (1, 2, 3) to (1, 2, 1).
TEST_P(ChildPositionTest, WorldPositionComposesParentTranslationRotationAndScale) {
    const ChildPointCase& c = GetParam();
    Scene scene;
    auto parent = scene.CreateGameObject("parent");
    auto child = parent->CreateChild("child");
    // The parent is placed after the child was created, so the child's world position must follow
    // later changes to its parent.
    Place(parent->Transform(), c.parent);
    child->Transform().SetLocalPosition(c.childLocal);

    EXPECT_TRUE(Near(child->Transform().Position(), c.expectedWorld));
    // Both ways: the world point maps back to the local one.
    EXPECT_TRUE(Near(parent->Transform().InverseTransformPoint(c.expectedWorld), c.childLocal));
    // The renderer's matrix agrees with the point maths.
    EXPECT_TRUE(Near(child->Transform().LocalToWorldMatrix().MultiplyPoint3x4({}), c.expectedWorld));
}

// +90 degrees about y turns +z into +x and +x into -z (y up, looking along +z).
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildPositionTest,
    ::testing::Values(
        ChildPointCase{"Identity", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1, 2, 3}, {1, 2, 3}},
        ChildPointCase{"Translated", {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}, {1, 0, 0}, {2, 2, 3}},
        ChildPointCase{"TurnedAboutY", {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}}, {0, 0, 1}, {1, 0, 0}},
        ChildPointCase{"TiltedAboutX", {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}}, {0, 1, 0}, {0, 0, 1}},
        ChildPointCase{"ScaledUnevenly", {{0, 0, 0}, {0, 0, 0}, {2, 3, 4}}, {1, 1, 1}, {2, 3, 4}},
        ChildPointCase{
            "ScaleThenRotateThenTranslate", {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}}, {1, 0, 0}, {1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformTest, ThreeLevelChainAndWorldSetters) {
    Scene scene;
    auto root = scene.CreateGameObject("root");
    auto middle = root->CreateChild("middle");
    auto leaf = middle->CreateChild("leaf");
    // A quarter turn about x sends +y to +z. The middle's offset (0, 1, 0) becomes (0, 0, 1), and
    // the leaf, one more unit along the same local axis, ends at (0, 0, 2).
    Place(root->Transform(), {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}});
    Place(middle->Transform(), {{0, 1, 0}, {0, 0, 0}, {1, 1, 1}});
    leaf->Transform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(Near(middle->Transform().Position(), {0, 0, 1}));
    EXPECT_TRUE(Near(leaf->Transform().Position(), {0, 0, 2}));

    // World setters under a turned, scaled, moved chain land exactly where asked.
    Place(root->Transform(), {{4, -1, 2}, {10, 40, -20}, {2, 0.5f, 3}});
    Place(middle->Transform(), {{1, 2, 3}, {0, 90, 15}, {1, 2, 1}});
    // The setter has to undo the whole chain above the leaf, uneven scales and rotations included,
    // to find the local position to store.
    leaf->Transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(leaf->Transform().Position(), {5, 5, 5}));
    const Quaternion wanted = Quaternion::Euler(10, 20, 30);
    leaf->Transform().SetRotation(wanted);
    EXPECT_TRUE(SameRotation(leaf->Transform().Rotation(), wanted));
    // The angles read back in the form they were set, with 200 staying 200 rather than turning
    // into -160.
    leaf->Transform().SetEulerAngles({30, 200, 5});
    EXPECT_TRUE(Near(leaf->Transform().EulerAngles(), {30, 200, 5}, 1e-2f));

    const Vector3 local{0.3f, -2, 7};
    EXPECT_TRUE(Near(leaf->Transform().LocalToWorldMatrix().MultiplyPoint3x4(local),
                     leaf->Transform().TransformPoint(local), 1e-3f));
    // Going to world space and back must give the same point even under uneven scale combined with
    // rotation.
    EXPECT_TRUE(
        Near(leaf->Transform().InverseTransformPoint(leaf->Transform().TransformPoint(local)), local, 1e-3f));
}

TEST(TransformTest, RotationsComposeParentFirst) {
    Scene scene;
    auto parent = scene.CreateGameObject("parent");
    auto child = parent->CreateChild("child");
    parent->Transform().SetLocalEulerAngles({0, 90, 0});
    child->Transform().SetLocalEulerAngles({30, 0, 0});
    // The parent's turn about y is applied outside the child's tilt about x, which equals a single
    // Euler rotation of (30, 90, 0). The reverse order would give a different orientation.
    EXPECT_TRUE(SameRotation(child->Transform().Rotation(), Quaternion::Euler(30, 90, 0)));

    child->Transform().SetLocalEulerAngles({0, 90, 0});
    // Two quarter turns about y add up to a half turn, so forward and right both point the
    // opposite way.
    EXPECT_TRUE(SameRotation(child->Transform().Rotation(), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(Near(child->Transform().Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(child->Transform().Right(), {-1, 0, 0}));
}

TEST(TransformTest, LossyScaleFollowsTheChildsOwnAxes) {
    Scene scene;
    auto parent = scene.CreateGameObject("parent");
    auto child = parent->CreateChild("child");
    parent->Transform().SetLocalScale({2, 3, 4});
    child->Transform().SetLocalScale({0.5f, 2, 1});
    // Without rotation the scales multiply axis by axis: 2 * 0.5, 3 * 2 and 4 * 1.
    EXPECT_TRUE(Near(child->Transform().LossyScale(), {1, 6, 4}));

    // Turned a quarter about y, the child's x axis lies along the parent's z axis.
    child->Transform().SetLocalScale({1, 1, 1});
    child->Transform().SetLocalEulerAngles({0, 90, 0});
    // The child's x axis now takes the parent's z scale of 4, and its z axis the x scale of 2.
    // Multiplying axis by axis would wrongly give (2, 3, 4).
    EXPECT_TRUE(Near(child->Transform().LossyScale(), {4, 3, 2}));
}

TEST(TransformTest, AxisScaledToZeroGivesFiniteLocalCoordinates) {
    Scene scene;
    auto parent = scene.CreateGameObject("parent");
    auto child = parent->CreateChild("child");
    parent->Transform().SetLocalScale({0, 1, 1});
    // The parent squashes x to nothing, so no local x can reach world x = 3, and dividing by the
    // scale would give infinity. Local x becomes 0 instead, and the world position reads back with
    // x = 0.
    child->Transform().SetPosition({3, 4, 5});
    EXPECT_TRUE(Near(child->Transform().LocalPosition(), {0, 4, 5}));
    EXPECT_TRUE(Near(child->Transform().Position(), {0, 4, 5}));
}

TEST(TransformTest, RotateAroundTurnsPositionAndOrientation) {
    // A camera above the origin looking straight down, tipped 10 degrees about the x axis.
    Scene scene;
    auto camera = scene.CreateGameObject("camera");
    camera->Transform().SetEulerAngles({90, 0, 0});
    camera->Transform().SetPosition({0, 10, 0});
    // The pivot is the origin and the axis is x, so the camera swings from (0, 10, 0) to about (0,
    // 9.85, -1.74), and its pitch drops from 90 to 80 degrees.
    camera->Transform().RotateAround({0, 0, 0}, {1, 0, 0}, -10);
    const float radians = 10.0f * 3.1415927f / 180.0f;
    EXPECT_TRUE(Near(camera->Transform().Position(), {0, 10 * std::cos(radians), -10 * std::sin(radians)}));
    EXPECT_TRUE(Near(camera->Transform().EulerAngles(), {80, 0, 0}, 1e-2f));
    // Still aimed at the point it turned about.
    EXPECT_TRUE(
        Near(camera->Transform().Forward(), (Vector3{} - camera->Transform().Position()).Normalized()));
}

class ReparentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The holder moves, turns and scales at once, so a reparent that forgets any one of the
        // three gives a wrong answer.
        Place(holder->Transform(), {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}});
        Place(item->Transform(), {{1, 2, 3}, {0, 0, 30}, {0.5f, 0.5f, 0.5f}});
    }

    void ExpectWorld(Vector3 position, Quaternion rotation, Vector3 scale) {
        EXPECT_TRUE(Near(item->Transform().Position(), position));
        EXPECT_TRUE(SameRotation(item->Transform().Rotation(), rotation));
        EXPECT_TRUE(Near(item->Transform().LossyScale(), scale));
    }

    // Declared first because the two initialisers below create their objects in it.
    Scene scene;
    std::shared_ptr<GameObject> holder = scene.CreateGameObject("holder");
    std::shared_ptr<GameObject> item = scene.CreateGameObject("item");
};

TEST_F(ReparentTest, WorldPositionStaysKeepsTheWorldPlacementBothWays) {
    const Quaternion rotation = Quaternion::Euler(0, 0, 30);
    // By default the world placement is kept and the local one is worked out anew. The offset from
    // the holder is (-9, 2, 3); turned back and halved, it gives a local position of (-1.5, 1,
    // -4.5).
    item->Transform().SetParent(&holder->Transform());
    EXPECT_EQ(item->Parent(), holder.get());
    EXPECT_EQ(item->Transform().Parent(), &holder->Transform());
    ExpectWorld({1, 2, 3}, rotation, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(Near(item->Transform().LocalScale(), {0.25f, 0.25f, 0.25f}));
    EXPECT_FALSE(Near(item->Transform().LocalPosition(), {1, 2, 3}));
    // The item has left the scene's root list, so the holder alone is counted.
    EXPECT_EQ(scene.RootCount(), 1u);

    item->Transform().SetParent(nullptr);
    EXPECT_EQ(item->Parent(), nullptr);
    ExpectWorld({1, 2, 3}, rotation, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(Near(item->Transform().LocalPosition(), {1, 2, 3}));
    EXPECT_EQ(scene.RootCount(), 2u);
}

TEST_F(ReparentTest, WithoutWorldPositionStaysTheLocalPlacementIsKept) {
    // Passing false keeps the local numbers, so the item jumps in the world. Doubled it is at (2,
    // 4, 6), turned at (6, 4, -2), and shifted at (16, 4, -2); its scale becomes 0.5 * 2 = 1.
    item->Transform().SetParent(&holder->Transform(), false);
    EXPECT_TRUE(Near(item->Transform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(item->Transform().LocalScale(), {0.5f, 0.5f, 0.5f}));
    // Moves with its new parent: (1, 2, 3) doubled and turned a quarter about y, then shifted.
    ExpectWorld({16, 4, -2}, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 30), {1, 1, 1});
}

TEST_F(ReparentTest, RefusesCyclesOtherScenesAndDestroyedParents) {
    item->Transform().SetParent(&holder->Transform());
    // The item is already below the holder, so this would close a loop that walks up the parents
    // could not leave. Making an object its own parent is the shortest such loop.
    EXPECT_THROW(holder->Transform().SetParent(&item->Transform()), std::invalid_argument);
    EXPECT_THROW(holder->Transform().SetParent(&holder->Transform()), std::invalid_argument);

    Scene other;
    auto stranger = other.CreateGameObject("stranger");
    EXPECT_THROW(item->Transform().SetParent(&stranger->Transform()), std::invalid_argument);

    auto gone = scene.CreateGameObject("gone");
    gone->Destroy();
    // The gone object is still readable through its handle, but it cannot take children any more.
    EXPECT_THROW(item->Transform().SetParent(&gone->Transform()), std::logic_error);
    // Nothing moved.
    EXPECT_EQ(item->Parent(), holder.get());
    EXPECT_EQ(holder->ChildCount(), 1u);
}

TEST(TransformTest, SetAsFirstSiblingMovesAnObjectToTheFrontOfItsSiblings) {
    Scene scene;
    auto parent = scene.CreateGameObject("parent");
    auto a = parent->CreateChild("a");
    auto b = parent->CreateChild("b");
    auto c = parent->CreateChild("c");
    // Spells the current order as one string by walking the children, so a broken link in the list
    // shows up as a missing letter.
    auto names = [&] {
        std::string joined;
        parent->ForEachChild([&](GameObject& child) { joined += child.Name(); });
        return joined;
    };
    c->Transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    b->Transform().SetAsFirstSibling();  // from the middle
    EXPECT_EQ(names(), "bca");
    b->Transform().SetAsFirstSibling();  // already first
    EXPECT_EQ(names(), "bca");
    // The list stays whole at both ends: new children go last, and removing the last one works.
    auto d = parent->CreateChild("d");
    EXPECT_EQ(names(), "bcad");
    // Takes off the last child and then the one that has become last, which leaves "bc".
    d->Destroy();
    a->Destroy();
    EXPECT_EQ(names(), "bc");
    EXPECT_EQ(parent->ChildCount(), 2u);
    EXPECT_EQ(&parent->Child(1), c.get());

    c->Destroy();
    // A destroyed object has no parent and so no siblings to move among; the call throws rather
    // than doing nothing.
    EXPECT_THROW(c->Transform().SetAsFirstSibling(), std::logic_error);
}

}  // namespace
}  // namespace Engine
