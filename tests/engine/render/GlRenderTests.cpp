// Drawing through a real window and GLES 3 context. Without a display the program runs itself again
// under a virtual X server of its own (xvfb-run); where that is not installed either, the cases skip
// and say so.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include "engine/core/Quaternion.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include "support/FindProgram.h"

using namespace Engine;

namespace {

constexpr int kSize = 200;
// Set for the run under xvfb-run, so that it never starts another.
constexpr const char* kUnderXvfb = "MERGEWAY_GL_TESTS_UNDER_XVFB";
const Color kClear{0.1f, 0.2f, 0.6f, 1.0f};

bool Near(Color actual, Color expected, float tolerance = 0.03f) {
    return std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
           std::fabs(actual.b - expected.b) <= tolerance;
}

// Mesa unloads its driver when the last context goes; LeakSanitizer, looking at exit, then no longer
// sees the driver's globals and reports what they held as leaks from an unknown module. Keeping the
// driver libraries loaded until exit leaves those allocations reachable, as they are.
void KeepGlDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* driver : {"_dri.so", "libEGL_mesa", "libgallium", "libLLVM", "libglapi"}) {
                if (name.find(driver) != std::string::npos) {
                    // A reference that is never dropped: the library stays mapped until exit.
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

// Screen pixels (x right, y up from the bottom) read from a top-row-first image.
Color At(const Image& image, int x, int y) {
    return image.GetPixel(x, image.Height() - 1 - y);
}

class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << (std::getenv(kUnderXvfb) != nullptr
                                 ? "no display even under xvfb-run"
                                 : "no display, and xvfb-run is not installed (scripts/test installs it)");
        GlfwPlatform::Options options;
        options.width = kSize;
        options.height = kSize;
        options.title = "engine_render_gl_tests";
        options.vsync = false;
        options.resizable = false;
        platform = std::make_unique<GlfwPlatform>(options);
        KeepGlDriversLoaded();
        ASSERT_EQ(platform->ScreenSize(), (Vector2Int{kSize, kSize}));
        platform->SetKeepLastFrame(true);
        renderer = std::make_unique<Renderer>(assets);
        renderer->SetClearColor(kClear);
        renderer->SetReferenceHeight(kSize);
        renderer->Attach(*platform, scene);
    }

    // A camera at `position` turned by `euler` degrees.
    void AddCamera(Vector3 position, Vector3 euler) {
        auto object = scene.CreateGameObject("Camera");
        object->Transform().SetPosition(position);
        object->Transform().SetEulerAngles(euler);
        object->AddComponent<Camera>();
    }

    std::shared_ptr<Material> LitMaterial(Color color) {
        auto material = std::make_shared<Material>("blockLit");
        material->SetMainColor(color);
        return material;
    }

    const Image& Frame() {
        EXPECT_TRUE(platform->StepFrame());
        return platform->ReadPixels();
    }

    RenderAssets assets;
    Scene scene;
    std::unique_ptr<GlfwPlatform> platform;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(GlRender, DrawsALitBoxFromTheCameraOverTheClearColourAndSavesTheFrame) {
    AddCamera({0, 5, 0}, {90, 0, 0});  // straight down at the box's top face
    scene.CreateGameObject("Box")->AddComponent<MeshRenderer>("cube", LitMaterial({1, 0, 0, 1}));

    const Image& frame = Frame();
    // The top face faces the light: full red. (Seen through a wrongly wound box, the inside of the
    // bottom face would show, darker and grey-rimmed.)
    const Color centre = At(frame, kSize / 2, kSize / 2);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(centre.b, 0.1f);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{kSize - 3, kSize - 3}})
        EXPECT_TRUE(Near(At(frame, x, y), kClear)) << x << ", " << y;
    EXPECT_EQ(renderer->LastFrameStats().meshes, 1);

    const auto path =
        std::filesystem::temp_directory_path() / ("mergeway-gl-" + std::to_string(::getpid()) + ".png");
    platform->SavePng(path.string());
    EXPECT_EQ(Image::LoadFile(path.string()).Pixels(), frame.Pixels());
    std::filesystem::remove(path);
    EXPECT_THROW(platform->SavePng("/no/such/folder/shot.png"), ImageError);
}

TEST_F(GlRender, SamplesTexturesTheRightWayUpWithTheMaterialsTilingAndProperties) {
    AddCamera({0, 5, 0}, {90, 0, 0});  // screen up is world +z, screen right is +x
    Image quadrants(2, 2);
    quadrants.SetPixel(0, 0, {1, 0, 0, 1});  // top left
    quadrants.SetPixel(1, 0, {0, 1, 0, 1});
    quadrants.SetPixel(0, 1, {0, 0, 1, 1});
    quadrants.SetPixel(1, 1, {1, 1, 1, 1});
    assets.Textures().Register("quadrants", quadrants, {.nearest = true, .repeat = true, .mipmaps = false});
    auto material = LitMaterial({1, 1, 1, 1});
    material->SetMainTexture("quadrants");
    scene.CreateGameObject("Box")->AddComponent<MeshRenderer>("cube", material);

    auto quadrant = [](const Image& frame, int sx, int sy) {
        return At(frame, kSize / 2 + 8 * sx, kSize / 2 + 8 * sy);
    };
    const Image& plain = Frame();
    EXPECT_TRUE(Near(quadrant(plain, -1, 1), {1, 0, 0, 1}, 0.05f));
    EXPECT_TRUE(Near(quadrant(plain, 1, 1), {0, 1, 0, 1}, 0.05f));
    EXPECT_TRUE(Near(quadrant(plain, -1, -1), {0, 0, 1, 1}, 0.05f));
    EXPECT_TRUE(Near(quadrant(plain, 1, -1), {1, 1, 1, 1}, 0.05f));

    // Half a texture's width of offset swaps left and right; a tint is a property the shader reads
    // by its name.
    material->SetMainTextureOffset({0.5f, 0});
    material->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    const Image& moved = Frame();
    EXPECT_TRUE(Near(quadrant(moved, -1, 1), {0, 0.5f, 0, 1}, 0.05f));
    EXPECT_TRUE(Near(quadrant(moved, 1, 1), {0.5f, 0, 0, 1}, 0.05f));
}

TEST_F(GlRender, BonesBendTheMeshInTheVertexShader) {
    AddCamera({0, 0, -6}, {0, 0, 0});  // from the side: +x is to the right on screen
    auto model = scene.CreateGameObject("Model");
    auto renderer = model->AddComponent<MeshRenderer>("roundedBox", LitMaterial({1, 1, 1, 1}));
    auto bone = model->CreateChild("Bone");
    bone->Transform().SetLocalPosition({0, -0.3f, 0});
    renderer->SetBones({bone});

    // Lit pixels in the upper half of the screen, beyond the upright block's sides (0.46 wide each
    // way, about 13 pixels at this distance): x from 16 to 24 pixels right (or left) of the centre.
    auto litBeside = [](const Image& frame, int side) {
        int count = 0;
        for (int y = kSize / 2; y < kSize; ++y) {
            for (int dx = 16; dx < 24; ++dx)
                count += Near(At(frame, kSize / 2 + side * dx, y), kClear) ? 0 : 1;
        }
        return count;
    };
    const Image& upright = Frame();
    EXPECT_EQ(litBeside(upright, +1), 0);
    EXPECT_EQ(litBeside(upright, -1), 0);
    bone->Transform().SetLocalEulerAngles({0, 0, -30});  // leans the upper part towards +x
    const Image& bent = Frame();
    EXPECT_GT(litBeside(bent, +1), 20);
    EXPECT_EQ(litBeside(bent, -1), 0);
}

TEST_F(GlRender, DrawsWorldTextTheRightWayUpAndTheScreenLayerOverTheScene) {
    AddCamera({0, 5, 0}, {90, 0, 0});
    scene.CreateGameObject("Box")->AddComponent<MeshRenderer>("cube", LitMaterial({1, 1, 1, 1}));
    // A "T" lying on the box's top face, read from above: its bar is at the top of the glyph.
    auto labelObject = scene.CreateGameObject("Label");
    labelObject->Transform().SetPosition({0, 0.51f, 0});
    labelObject->Transform().SetEulerAngles({90, 0, 0});
    auto label = labelObject->AddComponent<TextLabel>("T");
    label->SetColor(Color::Black());
    label->SetSize(0.9f);
    // A rounded panel in the lower part of the screen and a caption hanging from the top edge.
    auto panel = scene.CreateGameObject("Panel")->AddComponent<ScreenRect>();
    panel->SetAnchor(ScreenAnchor::BottomCenter);
    panel->SetOffset({0, 10});
    panel->SetSize({120, 50});
    panel->SetCornerRadius(20);
    panel->SetColor({0, 1, 0, 1});
    auto caption = scene.CreateGameObject("Caption")->AddComponent<ScreenText>("关卡 7");
    caption->SetFont(std::string(FontLibrary::kCjkFont));
    caption->SetSize(40);
    caption->SetAnchor(ScreenAnchor::TopCenter);

    const Image& frame = Frame();
    // Dark ink of the label, more of it above the face's centre than below.
    double inkAbove = 0, inkBelow = 0;
    for (int y = kSize / 2 - 18; y < kSize / 2 + 18; ++y) {
        for (int x = kSize / 2 - 18; x < kSize / 2 + 18; ++x) {
            const Color pixel = At(frame, x, y);
            if (pixel.r < 0.3f && pixel.b < 0.3f)
                (y >= kSize / 2 ? inkAbove : inkBelow) += 1;
        }
    }
    EXPECT_GT(inkAbove + inkBelow, 30);
    EXPECT_GT(inkAbove, inkBelow * 1.5);

    // The panel: green at its middle, the clear colour just inside its bounding box's rounded corner.
    EXPECT_TRUE(Near(At(frame, kSize / 2, 35), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(At(frame, kSize / 2 - 59, 11), kClear));
    EXPECT_TRUE(Near(At(frame, kSize / 2 - 40, 35), {0, 1, 0, 1}));

    // The caption: white glyphs in the top band, across its middle.
    int captionInk = 0;
    for (int y = kSize - 40; y < kSize; ++y) {
        for (int x = 40; x < kSize - 40; ++x)
            captionInk += At(frame, x, y).b > 0.95f && At(frame, x, y).r > 0.95f ? 1 : 0;
    }
    EXPECT_GT(captionInk, 60);
    EXPECT_EQ(renderer->LastFrameStats().screenElements, 2);
    EXPECT_EQ(renderer->LastFrameStats().labels, 1);
}

TEST_F(GlRender, DrawsTheUILayerShapesIconsAndTextOverEverything) {
    UI::UISystem ui(assets);
    renderer->AddScreenLayer(ui);
    auto root = scene.CreateGameObject("ui");
    auto canvas = root->AddComponent<UI::Canvas>();
    canvas->SetScaleFactor(2);  // 100 x 100 units
    ui.AddCanvas(canvas);
    auto add = [&](const char* name, Vector2 anchor, Vector2 size) {
        auto object = root->CreateChild(name);
        auto rect = object->AddComponent<UI::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta(size);
        return object;
    };
    // A red circle at the lower left, a white gear at the lower right, a black caption at the top.
    auto circle = add("circle", {0.25f, 0.25f}, {40, 40})->AddComponent<UI::Image>("circle");
    circle->SetColor({1, 0, 0, 1});
    add("gear", {0.75f, 0.25f}, {40, 40})->AddComponent<UI::Image>("gear");
    auto caption = add("caption", {0.5f, 0.85f}, {90, 24})->AddComponent<UI::Text>("关卡 7");
    caption->SetFont(std::string(FontLibrary::kCjkFont));
    caption->SetColor(Color::Black());

    const Image& frame = Frame();
    EXPECT_TRUE(Near(At(frame, 50, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(frame, 50 - 38, 50 - 38), kClear));  // outside the circle, inside its box
    int gearInk = 0, captionInk = 0;
    for (int y = 10; y < 90; ++y) {
        for (int x = 110; x < 190; ++x)
            gearInk += At(frame, x, y).r > 0.9f && At(frame, x, y).b > 0.9f ? 1 : 0;
    }
    for (int y = 146; y < 194; ++y) {
        for (int x = 10; x < 190; ++x)
            captionInk += At(frame, x, y).r < 0.1f && At(frame, x, y).b < 0.1f ? 1 : 0;
    }
    EXPECT_GT(gearInk, 800);
    EXPECT_LT(gearInk, 80 * 80 - 800);  // a gear, not a filled square
    EXPECT_GT(captionInk, 150);
    renderer->RemoveScreenLayer(ui);
}

TEST_F(GlRender, ASurfaceDrawnLastStaysUnderTheObjectsStandingOnIt) {
    // Seen from above and to the side, the box on the slab's far half lies beyond the slab's centre:
    // drawn last, the slab must still leave the box in front of it.
    AddCamera({0, 6, -2.2f}, {55, 0, 0});  // looking at the box
    auto slab = scene.CreateGameObject("Slab");
    slab->Transform().SetLocalScale({6, 0.2f, 6});
    slab->Transform().SetPosition({0, -0.6f, 0});
    slab->AddComponent<MeshRenderer>("cube", LitMaterial({0, 1, 0, 1}))->SetDrawnLast(true);
    auto box = scene.CreateGameObject("Box");
    box->Transform().SetPosition({0, 0, 2});
    box->AddComponent<MeshRenderer>("cube", LitMaterial({1, 0, 0, 1}));

    const Image& frame = Frame();
    const Color onBox = At(frame, kSize / 2, kSize / 2);
    EXPECT_GT(onBox.r, 0.5f);
    EXPECT_LT(onBox.g, 0.1f) << "the slab drawn over the box";
    const Color slabEdge = At(frame, kSize / 2, kSize / 8);
    EXPECT_GT(slabEdge.g, 0.3f) << "the slab round the box";
    EXPECT_LT(slabEdge.r, 0.1f);
}

TEST_F(GlRender, ABackdropBehindTheSceneShowsOnlyWhereTheSceneLeftTheScreenEmpty) {
    AddCamera({0, 5, 0}, {90, 0, 0});
    scene.CreateGameObject("Box")->AddComponent<MeshRenderer>("cube", LitMaterial({1, 0, 0, 1}));
    UI::UISystem ui(assets);
    renderer->AddScreenLayer(ui);
    auto root = scene.CreateGameObject("ui");
    auto canvas = root->AddComponent<UI::Canvas>();
    ui.AddCanvas(canvas);
    auto object = root->CreateChild("backdrop");
    auto rect = object->AddComponent<UI::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto backdrop = object->AddComponent<UI::Image>("rect");
    backdrop->SetColor({0, 0, 1, 1});
    backdrop->SetBehindScene(true);

    const Image& frame = Frame();
    EXPECT_GT(At(frame, kSize / 2, kSize / 2).r, 0.9f) << "the box in front of it";
    EXPECT_TRUE(Near(At(frame, 2, 2), {0, 0, 1, 1})) << "the backdrop where the scene is empty";
    renderer->RemoveScreenLayer(ui);
}

TEST_F(GlRender, DrawsParticlesAndTrailsFacingTheCamera) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    auto effect = scene.CreateGameObject("Effect");
    ParticleSystem::Settings settings;
    settings.rateOverTime = 0;
    settings.bursts = {{0, 20}};
    settings.startSpeed = {0, 0};
    settings.startSize = {0.6f, 0.6f};
    settings.startLifetime = {10, 10};
    settings.startColor = {{1, 1, 0, 1}, {1, 1, 0, 1}};
    settings.texture = "white";
    auto particles = effect->AddComponent<ParticleSystem>(settings);
    particles->Simulate(0.1f);

    auto mover = scene.CreateGameObject("Mover");
    auto trail = mover->AddComponent<TrailRenderer>();
    trail->SetWidth(0.5f, 0.5f);
    trail->SetColors(ColorGradient::Between({1, 0, 1, 1}, {1, 0, 1, 1}));
    trail->SetTime(5);
    for (float x = -2.5f; x <= -1.0f; x += 0.25f) {
        mover->Transform().SetPosition({x, -1.5f, 0});
        trail->Simulate(0.02f);
    }
    // Their programs built ahead, in idle frames, draw them as the ones built when first drawn with.
    EXPECT_TRUE(renderer->MakeProgramAhead());
    EXPECT_TRUE(renderer->MakeProgramAhead());
    EXPECT_FALSE(renderer->MakeProgramAhead());

    const Image& frame = Frame();
    EXPECT_TRUE(Near(At(frame, kSize / 2, kSize / 2), {1, 1, 0, 1})) << "particles at the emitter";
    // The ribbon lies along y = -1.5 from x = -2.5 to -1: left of centre, below it.
    const float unitsToPixels = kSize / (2 * 6 * std::tan(30 * 3.14159265f / 180));
    const int ribbonY = kSize / 2 - static_cast<int>(1.5f * unitsToPixels);
    const int ribbonX = kSize / 2 - static_cast<int>(1.75f * unitsToPixels);
    EXPECT_TRUE(Near(At(frame, ribbonX, ribbonY), {1, 0, 1, 1}));
    EXPECT_EQ(renderer->LastFrameStats().particles, 20);
    EXPECT_EQ(renderer->LastFrameStats().trails, 1);
}

TEST_F(GlRender, AFrameThatChangesNothingIsNeitherDrawnNorSwappedAndTheKeptPictureStays) {
    AddCamera({0, 5, 0}, {90, 0, 0});
    auto box = scene.CreateGameObject("Box");
    auto material = LitMaterial({1, 0, 0, 1});
    box->AddComponent<MeshRenderer>("cube", material);
    const std::vector<uint8_t> red = Frame().Pixels();
    FrameLoop& loop = platform->Loop();
    const int64_t drawn = loop.FramesDrawn();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Frame().Pixels(), red);
    EXPECT_EQ(loop.FramesDrawn(), drawn) << "an unchanged scene draws nothing";
    EXPECT_FALSE(loop.FrameDrawn());

    material->SetMainColor({0, 0, 1, 1});
    const Image& blue = Frame();
    EXPECT_EQ(loop.FramesDrawn(), drawn + 1);
    EXPECT_GT(At(blue, kSize / 2, kSize / 2).b, 0.9f);

    renderer->SetDrawOnDemand(false);
    Frame();
    Frame();
    EXPECT_EQ(loop.FramesDrawn(), drawn + 3) << "drawing every frame when asked to";
}

TEST(GlfwPlatform, ReportsGlfwsReasonWhenThereIsNoDisplay) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland != nullptr ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        GlfwPlatform platform;
        ADD_FAILURE() << "a window opened without a display";
    } catch (const GlfwPlatform::Error& error) {
        EXPECT_NE(std::string(error.what()).find("DISPLAY"), std::string::npos) << error.what();
    }
    if (display != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
    if (wayland != nullptr)
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

// The clock itself is FramePacer's (tested on a hand-moved clock); here the window really sleeps.
TEST_F(GlRender, FramesRunOnTheRealClockHeldToTheTargetRate) {
    platform->Loop().SetTargetFrameRate(20);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform->StepFrame());
    EXPECT_EQ(platform->Loop().Time().unscaledDeltaTime, 0.0f) << "the first frame has no predecessor";
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(platform->StepFrame());
    // Without vsync, four frames at 20 per second end no sooner than 200 ms after the first began (a
    // sleep never ends early; unpaced they take a few ms each). A busy machine only makes it later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_GT(platform->Loop().Time().realtimeSinceStartup, 0.0) << "frames get the measured time";
    EXPECT_FALSE(platform->QuitRequested());
    platform->RequestQuit();
    EXPECT_FALSE(platform->StepFrame());
}

// Without a display, the same program with the same arguments again under xvfb-run, on its own X server
// (display numbers apart from the window test's); listing the cases needs no display.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::string_view(argv[i]).starts_with("--gtest_list_tests");
    if (!listing && std::getenv("DISPLAY") == nullptr && std::getenv(kUnderXvfb) == nullptr) {
        const std::string xvfbRun = TestSupport::FindProgram("xvfb-run");
        std::error_code error;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
        if (!xvfbRun.empty() && !error) {
            std::vector<std::string> args = {
                xvfbRun, "-a", "-n", std::to_string(700 + ::getpid() % 500), "-s", "-screen 0 1280x1280x24",
                self};
            args.insert(args.end(), argv + 1, argv + argc);
            std::vector<char*> pointers;
            for (std::string& arg : args)
                pointers.push_back(arg.data());
            pointers.push_back(nullptr);
            setenv(kUnderXvfb, "1", 1);
            execv(xvfbRun.c_str(), pointers.data());
            unsetenv(kUnderXvfb);  // not started: the cases run here and skip
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
