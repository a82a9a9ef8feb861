// What a frame of the renderer costs: a board of about seventy objects (platform, floor, rigged and
// labelled blocks, walls and the other pieces), a particle system, a trail and a caption, drawn in a
// 720x1280 window with vsync off, its bones swaying so every frame bends the blocks.
//
//   render_frames [--frames N] [--screenshot PATH]
//
// Prints the mean, median and 95th percentile of the whole frame (update, draw, present) and of the
// draw call alone (Renderer::Render, the CPU side of submitting the frame).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/platform/GlfwPlatform.h"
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

using namespace Engine;

namespace {

// The scene is built once, then stepped by the platform's frame loop for a fixed number of frames.
// An update step poses the bones and the mover before it updates the scene, and a render hook
// draws the scene and times that call, while main times the whole step around both. Board hands
// main the objects the update step animates. When the loop ends, the warm-up samples are dropped
// and the rest are sorted into the printed figures.
struct Board {
    // Lower bones only: the upper bone and the label are their children and follow them.
    std::vector<std::shared_ptr<GameObject>> bones;
    std::shared_ptr<GameObject> mover;
    // Platform, floor and one for each cell, 2 + 7 * 10 = 72; particles, trail and caption are not
    // counted.
    int drawables = 0;
};

// Makes a new material on each call, so callers that want to share one must keep the pointer. The
// hex string has to parse, since the result is dereferenced without a test.
std::shared_ptr<Material> Lit(const char* hex) {
    auto material = std::make_shared<Material>("blockLit");
    material->SetMainColor(*Color::FromHex(hex));
    return material;
}

Board BuildBoard(Scene& scene) {
    constexpr int kWidth = 7, kHeight = 10;
    Board board;
    auto platform = scene.CreateGameObject("Platform");
    platform->Transform().SetLocalScale({kWidth, 1, kHeight});
    platform->AddComponent<MeshRenderer>("roundedPlatform", Lit("#F2E3CE"));
    auto floorMaterial = Lit("#FFF6E9");
    floorMaterial->SetMainTexture("tile");
    // The floor is a single mesh under the scaled platform, so the texture is repeated 7 by 10
    // times, one tile for each cell.
    floorMaterial->SetMainTextureScale({kWidth, kHeight});
    auto floor = platform->CreateChild("Floor");
    floor->AddComponent<MeshRenderer>("floor", floorMaterial);
    board.drawables += 2;

    const char* colours[] = {"#FFD6A5", "#FDFFB6", "#CAFFBF", "#9BF6FF",
                             "#A0C4FF", "#BDB2FF", "#FFC6FF", "#FFADAD"};
    std::vector<std::shared_ptr<Material>> blockMaterials;
    for (const char* colour : colours)
        blockMaterials.push_back(Lit(colour));
    auto wallMaterial = Lit("#6D6875");
    const char* pieces[] = {"key", "lock", "gate", "magnet", "movingWall", "stickyBoss"};
    int piece = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Centres the grid on the origin: x runs from -3 to 3 and z from -4.5 to 4.5.
            const Vector3 cell{(1 - kWidth) * 0.5f + static_cast<float>(x), 0,
                               (1 - kHeight) * 0.5f + static_cast<float>(y)};
            // A fixed pattern instead of random numbers, so each run draws the same board.
            const int kind = (x * 7 + y * 3) % 8;
            auto root = scene.CreateGameObject("Cell");
            root->Transform().SetPosition(cell);
            auto model = root->CreateChild("Model");
            // Kinds 5 to 7 take the six pieces first, which are used up within the first two rows.
            // After that they come through here: kind is odd or even just as x + y is, so 6 and 7
            // become walls and 5 becomes a block.
            if (kind < 5 || piece >= 6) {
                if (kind == 7 || (kind >= 5 && piece >= 6 && (x + y) % 2 == 0)) {
                    model->AddComponent<MeshRenderer>("roundedBoxBevelled", wallMaterial);
                } else {
                    // One value picks both colour and label, so they agree: x = 1, y = 2 gives 5,
                    // the sixth colour and the label 1 << 6 = 64. Labels range from 2 to 256.
                    const int value = (x + 2 * y) % 8;
                    auto renderer = model->AddComponent<MeshRenderer>(
                        "roundedBox", blockMaterials[static_cast<std::size_t>(value)]);
                    auto lower = model->CreateChild("Bone0");
                    lower->Transform().SetLocalPosition({0, 0.2f, 0});
                    auto upper = lower->CreateChild("Bone1");
                    upper->Transform().SetLocalPosition({0, 0.45f, 0});
                    renderer->SetBones({lower, upper});
                    board.bones.push_back(lower);
                    // The label rides on the lower bone, so it follows the top face when the block bends.
                    auto label = lower->CreateChild("Label");
                    label->Transform().SetLocalPosition({0, 0.31f, 0});
                    // Lays the text flat, for a camera that looks down from above.
                    label->Transform().SetLocalEulerAngles({90, 0, 0});
                    auto text = label->AddComponent<TextLabel>(std::to_string(1 << (value + 1)));
                    text->SetColor(*Color::FromHex("#2B2A33"));
                    text->SetSize(0.5f);
                    text->SetMaxWidth(0.8f);
                }
            } else {
                // The test above lets only piece < 6 through, so the index stays inside the array.
                model->AddComponent<MeshRenderer>(pieces[piece++], Lit("#F3722C"));
            }
            ++board.drawables;
        }
    }

    auto sparkles = scene.CreateGameObject("Sparkles");
    sparkles->Transform().SetPosition({0, 1, 0});
    ParticleSystem::Settings settings;
    // With lifetimes of 0.8 to 1.4 s, this rate settles at between 48 and 84 live particles, after
    // up to 1.4 s of run time.
    settings.rateOverTime = 60;
    settings.startLifetime = {0.8f, 1.4f};
    settings.startSpeed = {1.0f, 2.5f};
    settings.startSize = {0.1f, 0.25f};
    settings.startColor = {*Color::FromHex("#FFD166"), *Color::FromHex("#EF476F")};
    settings.gravity = {0, -3, 0};
    settings.coneAngle = 40;
    settings.blend = ParticleSystem::Blend::Additive;
    settings.colorOverLifetime = ColorGradient::Between(Color::White(), Color::White().WithAlpha(0));
    sparkles->AddComponent<ParticleSystem>(settings);

    // Has no mesh; the update step moves it so that the trail has a path to draw.
    board.mover = scene.CreateGameObject("Mover");
    auto trail = board.mover->AddComponent<TrailRenderer>();
    trail->SetColors(ColorGradient::Between(*Color::FromHex("#9B5DE5"), Color::Clear()));
    trail->SetWidth(0.35f, 0.0f);

    auto panel = scene.CreateGameObject("CaptionPanel")->AddComponent<ScreenRect>();
    panel->SetAnchor(ScreenAnchor::TopCenter);
    panel->SetOffset({0, -40});
    panel->SetSize({300, 90});
    panel->SetCornerRadius(30);
    panel->SetColor(Color(0.17f, 0.16f, 0.2f, 0.85f));
    auto caption = scene.CreateGameObject("Caption")->AddComponent<ScreenText>("关卡 12");
    // The caption mixes Chinese characters with digits, so the font needs glyphs for both.
    caption->SetFont("WenQuanYiMicroHei");
    caption->SetSize(56);
    caption->SetOffset({0, -55});
    return board;
}

// Takes a copy, so sorting leaves the caller's samples in frame order. There must be at least one
// sample. With 300, the median is the element at index 150 and the 95th percentile the one at 285.
void Summarise(const char* what, std::vector<double> milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    double sum = 0;
    for (double value : milliseconds)
        sum += value;
    const std::size_t count = milliseconds.size();
    std::printf("%-28s mean %.3f ms, median %.3f ms, p95 %.3f ms\n", what, sum / static_cast<double>(count),
                milliseconds[count / 2], milliseconds[std::min(count - 1, count * 95 / 100)]);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        // An option without its value fails this test and ends in the usage message.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--screenshot PATH]\n", argv[0]);
            return 2;
        }
    }
    // atoi gives 0 for text that is not a number, so that is refused here as well.
    if (frames < 10) {
        std::fprintf(stderr, "--frames needs 10 or more\n");
        return 2;
    }

    try {
        GlfwPlatform::Options options;
        options.title = "render_frames";
        options.vsync = false;
        // Locals are destroyed in reverse order, so the scene, the renderer and its assets go
        // while the platform still exists.
        GlfwPlatform platform(options);
        RenderAssets assets;
        Renderer renderer(assets);
        Scene scene;
        Board board = BuildBoard(scene);

        // The level builder's camera: straight down from a height that fits ten rows, tilted 10°.
        auto cameraObject = scene.CreateGameObject("Camera");
        // 0.45 * 60 is 27 degrees, whose tangent is about 0.51, so the camera stands about 19.6
        // units up.
        const float distance = 10.0f / std::tan(0.45f * 60.0f * 3.1415927f / 180.0f);
        cameraObject->Transform().SetPosition({0, distance, 0});
        cameraObject->Transform().SetEulerAngles({90, 0, 0});
        // Turns the camera about the board's centre, so it keeps its distance and still faces the
        // centre. It has to follow the two calls that set the starting pose.
        cameraObject->Transform().RotateAround({0, 0, 0}, {1, 0, 0}, -10);
        auto camera = cameraObject->AddComponent<Camera>();

        std::vector<double> frameTimes, drawTimes;
        using Clock = std::chrono::steady_clock;
        FrameLoop& loop = platform.Loop();
        // The callbacks capture locals by reference, so no frame may be stepped after this block
        // ends.
        loop.AddUpdateStep([&](const FrameTime& time) {
            const float t = static_cast<float>(time.time);
            // Each bone is one radian ahead of the one before, so the blocks sway up to 12 degrees
            // either way but out of step.
            for (std::size_t i = 0; i < board.bones.size(); ++i)
                board.bones[i]->Transform().SetLocalEulerAngles(
                    {12.0f * std::sin(t * 3.0f + static_cast<float>(i)), 0, 0});
            board.mover->Transform().SetPosition(
                {2.5f * std::cos(t * 1.5f), 0.8f, 3.0f * std::sin(t * 1.5f)});
            // Comes after the poses are set, so components update with this frame's positions.
            scene.Update(time.deltaTime);
        });
        loop.SetRenderHook([&](const FrameTime&) {
            // Read anew each frame, so the aspect ratio follows a change of window size.
            const Vector2Int size = platform.ScreenSize();
            camera->SetAspect(static_cast<float>(size.x) / static_cast<float>(size.y));
            const auto start = Clock::now();
            renderer.Render(scene, size);
            drawTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        });
        // The screenshot is saved after the loop, so the last frame must be kept; without one,
        // that is left off.
        platform.SetKeepLastFrame(!screenshot.empty());

        constexpr int kWarmUp = 10;
        // The warm-up comes on top of the requested count: 300 frames means 310 steps, of which
        // the last 300 are timed.
        for (int frame = 0; frame < frames + kWarmUp && !platform.QuitRequested(); ++frame) {
            const auto start = Clock::now();
            if (!platform.StepFrame())
                break;
            if (frame >= kWarmUp)
                frameTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        // The render hook also records warm-up frames, so its first ten samples go, to match
        // frameTimes. The min covers a run that ended with fewer than ten.
        drawTimes.erase(drawTimes.begin(),
                        drawTimes.begin() +
                            std::min<std::ptrdiff_t>(kWarmUp, static_cast<std::ptrdiff_t>(drawTimes.size())));
        // The run ended during warm-up, and Summarise cannot work on an empty list.
        if (frameTimes.empty())
            return 1;
        // These counts describe the last frame drawn, not an average over the run.
        const Renderer::Stats& stats = renderer.LastFrameStats();
        std::printf(
            "%d drawable objects: %d meshes, %d labels, %d particles, %d trails, %d screen elements, "
            "%d draw calls\n",
            board.drawables, stats.meshes, stats.labels, stats.particles, stats.trails, stats.screenElements,
            stats.drawCalls);
        Summarise("frame (update+draw+present)", frameTimes);
        Summarise("Renderer::Render", drawTimes);
        if (!screenshot.empty())
            platform.SavePng(screenshot);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "render_frames: %s\n", error.what());
        return 1;
    }
    return 0;
}
