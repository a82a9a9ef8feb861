// Draw on demand without GL: the record of what a frame draws stays equal while nothing drawn changes
// and differs after any change a player would see; the headless check counts only the frames that
// changed, as a window's renderer would draw them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/HeadlessRedraws.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenGeometry.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {
namespace {

// A layer whose geometry the test sets by hand, as the retained UI builds its own.
class FixedLayer : public IScreenLayer {
public:
    ScreenGeometry geometry;
    // Gives the same geometry for any screen size, so records of two sizes can differ only if the
    // size itself is recorded.
    const ScreenGeometry& ScreenGeometryFor(Vector2Int) override { return geometry; }
};

// A camera, a box with a material of its own, a label under it and a UI layer.
struct Board {
    // The order of members matters, as initialisers use the ones above them: the objects need the
    // scene, the mesh its material, the list the layer's address.
    Scene scene;
    std::shared_ptr<GameObject> camera = scene.CreateGameObject("Camera");
    std::shared_ptr<GameObject> box = scene.CreateGameObject("Box");
    std::shared_ptr<GameObject> caption = box->CreateChild("Caption");
    std::shared_ptr<Material> material = std::make_shared<Material>("blockLit");
    std::shared_ptr<MeshRenderer> mesh = box->AddComponent<MeshRenderer>("cube", material);
    std::shared_ptr<TextLabel> label = caption->AddComponent<TextLabel>();
    FixedLayer layer;
    // Points into this very Board, so a copied Board would still list the layer of the old one.
    std::vector<IScreenLayer*> layers{&layer};

    Board() {
        camera->AddComponent<Camera>();
        label->SetText("2");
        // One vertex used three times is a triangle without area, but it gives the record geometry
        // to compare.
        layer.geometry.vertices.push_back(SpriteVertex{});
        layer.geometry.indices = {0, 0, 0};
        layer.geometry.batches.push_back(ScreenBatch{nullptr, nullptr, nullptr, 0, 3});
    }

    // Builds a fresh record from the present state, so calls before and after a change give the
    // two pictures to compare.
    FrameRecord Record(Vector2Int size = {720, 1280}) {
        FrameRecord record;
        record.AddScene(scene);
        record.AddScreenLayers(layers, size);
        return record;
    }
};

TEST(FrameRecord, IsEqualWhileNothingDrawnChangesAndDiffersAfterEachVisibleChange) {
    {
        Board board;
        const FrameRecord first = board.Record();
        board.mesh->SetMesh("cube");  // the same value set again
        // Reading a property must not count as a change either.
        board.material->GetColor("_Color");
        EXPECT_TRUE(first == board.Record());
    }
    const std::vector<std::pair<std::string, std::function<void(Board&)>>> changes = {
        {"a moved object",
         [](Board& b) {
             // A hundredth of a unit has to be enough: the comparison may not round small moves
             // away.
             b.box->Transform().SetPosition({0, 0.01f, 0});
         }},
        {"a moved parent",
         [](Board& b) {
             b.camera->Transform().SetLocalScale({2, 1, 1});
         }},
        {"a child turned",
         [](Board& b) {
             b.caption->Transform().SetEulerAngles({0, 5, 0});
         }},
        {"a hidden object", [](Board& b) { b.caption->SetActive(false); }},
        {"a disabled component", [](Board& b) { b.mesh->SetEnabled(false); }},
        {"a tinted material",
         [](Board& b) {
             b.material->SetMainColor({1, 0, 0, 1});
         }},
        {"another shader", [](Board& b) { b.material->SetShader("blockUnlit"); }},
        {"a material swapped", [](Board& b) { b.mesh->SetSharedMaterial(std::make_shared<Material>("x")); }},
        {"another mesh", [](Board& b) { b.mesh->SetMesh("roundedBox"); }},
        {"new text", [](Board& b) { b.label->SetText("4"); }},
        {"a camera zoom", [](Board& b) { b.camera->GetComponent<Camera>()->SetFieldOfView(40); }},
        {"a new object",
         [](Board& b) { b.scene.CreateGameObject("Wall")->AddComponent<MeshRenderer>("cube", nullptr); }},
        {"the UI moved", [](Board& b) { b.layer.geometry.vertices[0].position.x = 3; }},
        {"the UI recoloured", [](Board& b) { b.layer.geometry.vertices[0].color.a = 0.5f; }},
        {"a live particle", [](Board& b) { b.box->AddComponent<ParticleSystem>()->Emit(1); }},
    };
    // A new Board for each change, so that none passes on the strength of an earlier one.
    for (const auto& [name, change] : changes) {
        Board board;
        const FrameRecord before = board.Record();
        change(board);
        EXPECT_FALSE(before == board.Record()) << name;
    }
    Board board;
    EXPECT_FALSE(board.Record({720, 1280}) == board.Record({1280, 720})) << "a turned screen";

    // A trail at rest keeps one point whose age goes round: it draws nothing, so it records nothing.
    auto trail = board.box->AddComponent<TrailRenderer>();
    // The first step comes before the record, so both records see the trail in place and only its
    // age differs.
    trail->Simulate(0.01f);
    const FrameRecord resting = board.Record();
    trail->Simulate(0.2f);
    EXPECT_TRUE(resting == board.Record());
}

TEST(FrameRecord, AMaterialsRevisionIsUniqueAndFollowsItsProperties) {
    Material a("blockLit");
    Material b("blockLit");
    // Equal contents still get different numbers: a revision is not a hash of the properties.
    EXPECT_NE(a.Revision(), b.Revision());
    const Material copy = a;
    // A copy keeps the number because its contents are the same; a later change gives the original
    // a new number and leaves the copy's alone.
    EXPECT_EQ(copy.Revision(), a.Revision());
    EXPECT_TRUE(copy == a);
    const uint64_t before = a.Revision();
    a.SetFloat("_Glow", 1);
    EXPECT_NE(a.Revision(), before);
    EXPECT_NE(a.Revision(), copy.Revision());
    const uint64_t glowing = a.Revision();
    a.SetFloat("_Glow", 1);  // what it already is, as an effect sets it every frame
    a.SetShader("blockLit");
    EXPECT_EQ(a.Revision(), glowing);
    a.SetTextureOffset("_MainTex", {0.5f, 0});
    // Assignment, like copying, takes over the source's number, and the one b had is dropped.
    b = a;
    EXPECT_EQ(b.Revision(), a.Revision());
}

TEST(RedrawCheck, DrawsTheFirstFrameChangesAndAskedRedrawsOnly) {
    Board board;
    RedrawCheck check;
    auto decide = [&](bool force) {
        // Next hands out this frame's record, to be filled in place through the reference;
        // ShouldDraw then compares it with an earlier one. Filling a copy would leave the check's
        // own record without the scene.
        FrameRecord& record = check.Next();
        record.AddScene(board.scene);
        return check.ShouldDraw(force);
    };
    // The first frame has nothing to be compared with, so it is drawn without being forced.
    EXPECT_TRUE(decide(false));
    EXPECT_FALSE(decide(false));
    EXPECT_TRUE(decide(true));
    board.label->SetText("8");
    EXPECT_TRUE(decide(false));
    EXPECT_FALSE(decide(false));
    // Makes the next frame draw although the scene is unchanged and the call does not force it.
    check.Invalidate();
    EXPECT_TRUE(decide(false));
}

TEST(HeadlessRedraws, CountsFramesOnlyWhileATweenMovesAndParticlesLive) {
    HeadlessPlatform platform;
    Board board;
    TweenRunner tweens;
    // Declared after the runner, so it is destroyed first and cannot outlive what it refers to.
    TweenRunner::ScopedCurrent current{tweens};
    // Tweens move before the scene updates, so components see this frame's positions, not the last
    // one's.
    platform.Loop().AddUpdateStep([&](const FrameTime& time) {
        tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
        board.scene.Update(time.deltaTime);
    });
    HeadlessRedraws redraws(platform, board.scene, board.layers);
    FrameLoop& loop = platform.Loop();

    platform.StepFrames(60);
    EXPECT_EQ(loop.FramesDrawn(), 1) << "the first frame only";

    tweens.Move(board.box->Transform(), {0, 1, 0}, 0.5f);  // 30 frames of movement at 60 per second
    platform.StepFrames(60);
    const int64_t afterTween = loop.FramesDrawn();
    // Half a second at 60 per second is 30 moving frames; the three to spare leave room for
    // rounding of the steps and for the frame that lands on the end value.
    EXPECT_GE(afterTween, 30);
    EXPECT_LE(afterTween, 33);
    platform.StepFrames(60);
    EXPECT_EQ(loop.FramesDrawn(), afterTween) << "at rest again";

    loop.RequestRedraw();
    platform.StepFrames(1);
    EXPECT_EQ(loop.FramesDrawn(), afterTween + 1);

    ParticleSystem::Settings settings;
    // With no steady emission and no looping, the five particles from Emit are the only ones, and
    // all live the same 0.25 s.
    settings.rateOverTime = 0;
    settings.looping = false;
    settings.startLifetime = {0.25f, 0.25f};
    auto particles = board.box->AddComponent<ParticleSystem>(settings);
    particles->Emit(5);
    platform.StepFrames(60);
    const int64_t afterParticles = loop.FramesDrawn();
    // The 1 taken off is the requested redraw. A life of 0.25 s at 60 per second is 15 frames,
    // with some room for the frames where the particles appear and vanish.
    EXPECT_GE(afterParticles - afterTween - 1, 14);
    EXPECT_LE(afterParticles - afterTween - 1, 18);
    platform.StepFrames(30);
    // The component is still on the box, but without live particles it no longer changes the
    // picture.
    EXPECT_EQ(loop.FramesDrawn(), afterParticles) << "the particles are gone";
}

}  // namespace
}  // namespace Engine
