/*
 * Checks how a mesh renderer turns bone objects into bending matrices, how wide the blend around
 * each pivot is, and who owns the material it draws with. Bones are handed over through SetBones,
 * after which BoneMatrices compares their present pose with the pose at rest, measured within the
 * model so that world placement drops out. BendBands is a static calculation and needs no scene.
 * The material test relies on order: the shared material is set before InstanceMaterial makes the
 * renderer's own copy.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using Engine::Matrix4x4;
using Engine::MeshRenderer;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Compares each axis on its own instead of the distance. A NaN component fails, since a comparison
// with NaN is false.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// A model with two chained bones, placed somewhere in the world, as a slid block is rigged.
struct Rig {
    // Members are initialised in declaration order, and each object below is created from the one
    // before it, so the scene has to stay first.
    Engine::Scene scene;
    std::shared_ptr<Engine::GameObject> root = scene.CreateGameObject("Block");
    std::shared_ptr<Engine::GameObject> model = root->CreateChild("Model");
    std::shared_ptr<Engine::GameObject> lower = model->CreateChild("Bone0");
    std::shared_ptr<Engine::GameObject> upper = lower->CreateChild("Bone1");
    std::shared_ptr<MeshRenderer> renderer = model->AddComponent<MeshRenderer>("roundedBox", nullptr);

    Rig() {
        // An offset and a turn on the root make world and model space differ, so a matrix that
        // wrongly included the world pose would fail the checks at rest.
        root->Transform().SetPosition({3, 0, -2});
        root->Transform().SetRotation(Quaternion::Euler(0, 30, 0));
        lower->Transform().SetLocalPosition({0, 0.2f, 0});
        // Relative to the lower bone: in the model's space this pivot sits at 0.2 + 0.45 = 0.65.
        upper->Transform().SetLocalPosition({0, 0.45f, 0});
    }
};

}  // namespace

TEST(MeshRenderer, BonesBendAboutTheirPivotsAndRestAtTheirBindPose) {
    Rig rig;
    // Handed over out of order: they are kept lowest first.
    rig.renderer->SetBones({rig.upper, rig.lower});
    ASSERT_EQ(rig.renderer->Bones().size(), 2u);
    EXPECT_NEAR(rig.renderer->Bones()[0].height, 0.2f, 1e-5f);
    EXPECT_NEAR(rig.renderer->Bones()[1].height, 0.65f, 1e-5f);
    for (const Matrix4x4& matrix : rig.renderer->BoneMatrices())
        EXPECT_TRUE(Near(matrix.MultiplyPoint3x4({0.3f, 0.5f, -0.2f}), {0.3f, 0.5f, -0.2f}))
            << "at rest nothing moves";

    // Bending the lower bone: its pivot stays, a point above it swings towards +z about the x axis,
    // and the upper bone (its child) carries the same bend.
    rig.lower->Transform().SetLocalRotation(Quaternion::Euler(20, 0, 0));
    const auto matrices = rig.renderer->BoneMatrices();
    EXPECT_TRUE(Near(matrices[0].MultiplyPoint3x4({0, 0.2f, 0}), {0, 0.2f, 0}));
    // The point is 0.3 above the pivot at 0.2, so a 20 degree bend takes it to about y = 0.2 +
    // 0.282 = 0.482 and z = 0.103.
    const Vector3 top = matrices[0].MultiplyPoint3x4({0, 0.5f, 0});
    const float angle = 20.0f * 3.14159265f / 180.0f;
    EXPECT_TRUE(Near(top, {0, 0.2f + 0.3f * std::cos(angle), 0.3f * std::sin(angle)}));
    // The upper bone has no rotation of its own, so its matrix must move the same point to the
    // same place.
    EXPECT_TRUE(Near(matrices[1].MultiplyPoint3x4({0, 0.5f, 0}), top));

    // Moving the whole piece does not bend it.
    rig.lower->Transform().SetLocalRotation(Quaternion::Identity());
    // The bend is undone first, so that movement of the root is the one thing left that could
    // disturb the matrices.
    rig.root->Transform().SetPosition({-5, 1, 7});
    for (const Matrix4x4& matrix : rig.renderer->BoneMatrices())
        EXPECT_TRUE(Near(matrix.MultiplyPoint3x4({0.1f, 0.4f, 0.1f}), {0.1f, 0.4f, 0.1f}));

    // A bone that is gone no longer bends anything.
    rig.upper->Destroy();
    // The destroyed bone keeps its place in the array, so index 1 stays valid. The rig still holds
    // a pointer to the object, so the renderer can't wait for that pointer to expire to notice the
    // loss.
    EXPECT_EQ(rig.renderer->BoneMatrices()[1], Matrix4x4::Identity());
}

TEST(MeshRenderer, BendBandsMeetBetweenPivotsAndStayInsideTheMesh) {
    struct Case {
        std::vector<float> heights;
        float bottom, top;
        std::vector<float> expected;
    };
    // Expected widths are half the smallest positive gap to a neighbouring pivot or mesh end. For
    // {-0.3} the gaps are 0.2 and 0.8, giving 0.1; for {0.2, 0.65} the shared gap of 0.45 gives
    // 0.225 to both.
    const Case cases[] = {
        {{0.2f, 0.65f}, -0.5f, 0.5f, {0.225f, 0.225f}},  // a block's rig: the upper pivot is above the mesh
        {{-0.3f}, -0.5f, 0.5f, {0.1f}},
        {{0.0f, 0.2f, 0.3f}, -0.5f, 0.5f, {0.1f, 0.05f, 0.05f}},
        {{-0.5f}, -0.5f, 0.5f, {0.5f}},  // a pivot on the bottom blends over the mesh's inside
    };
    for (const Case& c : cases) {
        const std::vector<float> bands = MeshRenderer::BendBands(c.heights, c.bottom, c.top);
        ASSERT_EQ(bands.size(), c.expected.size());
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR(bands[i], c.expected[i], 1e-5f) << "bone " << i;
            if (i + 1 < bands.size()) {
                // Adjacent bands may touch but not cross: in the first case 0.2 + 0.225 and 0.65 -
                // 0.225 both give 0.425, hence the small allowance for rounding.
                EXPECT_LE(c.heights[i] + bands[i], c.heights[i + 1] - bands[i + 1] + 1e-5f)
                    << "bands overlap";
            }
        }
    }
}

TEST(MeshRenderer, RejectsBadRigsAndClearsBending) {
    Rig rig;
    Engine::Scene other;
    // Created in a separate scene, so it can't lie below the renderer's model.
    auto stranger = other.CreateGameObject("Elsewhere");
    EXPECT_THROW(rig.renderer->SetBones({stranger}), std::invalid_argument);
    EXPECT_THROW(rig.renderer->SetBones({nullptr}), std::invalid_argument);
    EXPECT_THROW(rig.renderer->SetBones({rig.lower, rig.lower, rig.lower, rig.lower, rig.upper}),
                 std::invalid_argument);
    // A valid rig goes in first so that the empty list has something to clear.
    rig.renderer->SetBones({rig.lower});
    rig.renderer->SetBones({});
    EXPECT_TRUE(rig.renderer->Bones().empty());
}

TEST(MeshRenderer, InstanceMaterialIsAPrivateCopyOfTheSharedOne) {
    Rig rig;
    auto shared = std::make_shared<Engine::Material>("blockLit");
    shared->SetMainColor({1, 0, 0, 1});
    auto neighbour = rig.root->CreateChild("Neighbour")->AddComponent<MeshRenderer>("roundedBox", shared);
    rig.renderer->SetSharedMaterial(shared);

    Engine::Material& own = rig.renderer->InstanceMaterial();
    own.SetMainColor({0, 0, 1, 1});
    // Compares addresses: a second call must return the same object, or changes made through the
    // earlier reference would be lost.
    EXPECT_EQ(&rig.renderer->InstanceMaterial(), &own) << "copied once";
    EXPECT_EQ(own.Shader(), "blockLit");
    EXPECT_EQ(shared->MainColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(neighbour->SharedMaterial(), shared);
}
