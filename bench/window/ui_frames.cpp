// What the heads-up panels cost a frame: a board of 49 labelled blocks drawn in a 720x1280 window with
// vsync off, in rotating blocks of frames without the panels, with the game's panels on screen (the
// level panel, a stage bar of three stages and the looping tutorial hand, built from the shipped UI
// data), and with the maze progress bar over them as well.
//
//   ui_frames [--frames N]
//
// Prints the median and 95th percentile of render submission (Renderer::Render, the CPU side of the
// frame) board-only and with the panels, and the heap allocations per frame of the UI's own work
// (pointer routing, layout and geometry) and of the whole update phase once the panels exist.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/input/Input.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UISystem.h"

#include "game/game_ui/UIAssets.h"
#include "game/game_ui/UIFactory.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/locale/Localization.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace {

// Raised by the update step around the work it measures and lowered before that step ends, so
// set-up and rendering stay out of the count. It is one flag for the whole process: an allocation
// another thread makes in that window is counted too.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation of the program goes through here; only those made while counting are counted.
void* operator new(std::size_t size) {
    // Relaxed order is enough, since the flag and the counter guard no other data.
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer for size 0; hence the one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, so an array is counted once, there.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
    if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align))
        return block;
    throw std::bad_alloc();
}
// Blocks come from malloc or aligned_alloc, and free releases both, so every form of delete ends
// in the same call. A change of allocator above has to be matched in all six.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

namespace {

using namespace Engine;

// Makes a new material on each call: the platform and the 49 blocks have 50 between them, even
// where colours repeat. The result of FromHex is dereferenced at once, so hex must be a string it
// accepts.
std::shared_ptr<Material> Lit(const char* hex) {
    auto material = std::make_shared<Material>("blockLit");
    material->SetMainColor(*Color::FromHex(hex));
    return material;
}

void BuildBoard(Scene& scene) {
    constexpr int kSize = 7;
    auto platform = scene.CreateGameObject("Platform");
    platform->Transform().SetLocalScale({kSize, 1, kSize});
    platform->AddComponent<MeshRenderer>("roundedPlatform", Lit("#F2E3CE"));
    const char* colours[] = {"#FFD6A5", "#FDFFB6", "#CAFFBF", "#9BF6FF", "#A0C4FF", "#BDB2FF", "#FFC6FF"};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            auto block = scene.CreateGameObject("Block");
            // Subtracting 3 centres the seven columns and rows on the origin, from -3 to 3; it
            // goes with kSize = 7.
            block->Transform().SetPosition({static_cast<float>(x) - 3, 0, static_cast<float>(y) - 3});
            // Gives each row and each column all seven values once, so neighbours differ. For x =
            // 3, y = 2 it is 7 % 7 = 0: the first colour and the label "1". The 7 is also the
            // length of colours.
            const int value = (x + 2 * y) % 7;
            block->AddComponent<MeshRenderer>("roundedBox", Lit(colours[value]));
            auto label = block->CreateChild("Label");
            label->Transform().SetLocalPosition({0, 0.51f, 0});
            // Lays the text flat; the camera below has the same 90 degree turn about x and looks
            // straight down on it.
            label->Transform().SetLocalEulerAngles({90, 0, 0});
            auto text = label->AddComponent<TextLabel>(std::to_string(value + 1));
            text->SetColor(*Color::FromHex("#2B2A33"));
            text->SetSize(0.5f);
        }
    }
    auto cameraObject = scene.CreateGameObject("Camera");
    cameraObject->Transform().SetPosition({0, 14, 0});
    cameraObject->Transform().SetEulerAngles({90, 0, 0});
    cameraObject->AddComponent<Camera>();
}

struct Figures {
    double median = 0, p95 = 0;
};

// Takes a copy, because sorting would reorder the caller's samples. With 600 values the median is
// values[300], the upper of the middle two, and p95 is values[570].
Figures Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 95 / 100)]};
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--frames N]\n", argv[0]);
            return 2;
        }
    }
    // Text that is not a number also ends here, as atoi gives 0 for it. At 100 each of the three
    // modes gets two blocks of 50 frames.
    if (frames < 100) {
        std::fprintf(stderr, "--frames needs 100 or more\n");
        return 2;
    }
    try {
        GlfwPlatform::Options options;
        options.title = "ui_frames";
        options.vsync = false;
        GlfwPlatform platform(options);
        RenderAssets assets;
        Renderer renderer(assets);
        TweenRunner tweens;
        TweenRunner::ScopedCurrent currentTweens(tweens);
        tweens.Reserve(500, 125);
        const std::filesystem::path assetsDirectory = MERGEWAY_ASSETS_DIR;
        Themes::ThemesConfig themes = Themes::ThemesConfig::Load(assetsDirectory / "themes");
        std::unique_ptr<Services::Settings> settings =
            Services::Settings::Load(assetsDirectory / "settings.json", themes);
        Locale::Localization localization = Locale::Localization::LoadDirectory(assetsDirectory / "locales");
        Scene scene;
        TemplateRegistry templates(scene);
        BuildBoard(scene);

        UI::UISystem ui(assets);
        Input input;
        GameUI::UITemplatesConfig config = GameUI::LoadUIAssets(assetsDirectory, ui, templates, localization);
        GameUI::PanelContext context;
        // The context keeps plain pointers to localization, settings and icons. All three are
        // declared before the factory and so outlive it.
        context.localization = &localization;
        context.settings = settings.get();
        // A fixed answer, so the panels do not depend on saved progress.
        context.levelsPlayed = [] { return 12; };
        const GameUI::Panels::IconsConfig icons =
            GameUI::Panels::IconsConfig::Load(assetsDirectory / "ui" / "icons.json");
        context.icons = &icons;
        GameUI::UIFactory factory(ui, templates, config, context);
        factory.SpawnRoot();
        factory.GetLevelUI()->UpdateText();
        factory.GetStageBar()->SetTarget(3, 1);
        factory.GetTutorial({-1, 0});
        const std::shared_ptr<GameUI::IProgressBar> maze = factory.GetProgressBar();
        maze->SetRewarded(6);
        // Starts hidden to agree with withMaze = false below; the loop calls SetActive only when
        // the mode changes.
        maze->SetActive(false);

        bool withUI = false;
        int frame = 0;
        const int warmUp = 60;
        bool withMaze = false;
        std::vector<double> boardOnly, withPanels, withPanelsAndMaze;
        long uiAllocations = 0, updateAllocations = 0, uiFrames = 0;
        using Clock = std::chrono::steady_clock;
        FrameLoop& loop = platform.Loop();
        loop.AddUpdateStep([&](const FrameTime& time) {
            // True for frames with the maze as well, since withUI holds in both panel modes; the
            // allocation averages cover the two together.
            const bool counted = withUI && frame >= warmUp;
            const long before = g_allocations.load();
            g_counting = counted;
            tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
            scene.Update(time.deltaTime);
            if (withUI) {
                // Read inside the counted window, so the UI's share is also part of the whole
                // update's figure; the difference between the two is the tweens' and the scene's.
                const long beforeUI = g_allocations.load();
                ui.Route(input);
                ui.Refresh(platform.ScreenSize());
                if (counted) {
                    uiAllocations += g_allocations.load() - beforeUI;
                    ++uiFrames;
                }
            }
            // Lowered before the vectors of timings grow in the render hook, so the benchmark's
            // own push_back is not counted.
            g_counting = false;
            if (counted)
                updateAllocations += g_allocations.load() - before;
        });
        loop.SetRenderHook([&](const FrameTime&) {
            const auto start = Clock::now();
            renderer.Render(scene, platform.ScreenSize());
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // withMaze is tested first because withUI is true in maze frames too.
            if (frame >= warmUp)
                (withMaze ? withPanelsAndMaze : withUI ? withPanels : boardOnly).push_back(ms);
        });
        // Blocks of 50 frames each way, so all see the machine alike.
        for (frame = 0; frame < warmUp + 3 * frames; ++frame) {
            // Warm-up changes mode every frame, so all three have run before anything is recorded.
            // After it, frames 60 to 109 are board only, 110 to 159 have the panels, 160 to 209
            // the maze too, and 210 starts over. With N = 600 that is 36 blocks, 12 for each mode.
            const int mode = frame >= warmUp ? ((frame - warmUp) / 50) % 3 : frame % 3;
            const bool next = mode >= 1;
            // The switches come before StepFrame, and the hooks capture these variables by
            // reference, so update and render see the mode chosen for this frame.
            if (withMaze != (mode == 2)) {
                withMaze = mode == 2;
                maze->SetActive(withMaze);
            }
            if (next != withUI) {
                withUI = next;
                if (withUI)
                    renderer.AddScreenLayer(ui);
                else
                    renderer.RemoveScreenLayer(ui);
                factory.Root()->SetActive(withUI);
            }
            if (!platform.StepFrame())
                break;
        }
        // ui is declared after renderer and so destroyed first; the layer is taken off while both
        // still exist.
        renderer.RemoveScreenLayer(ui);
        const Figures board = Summarise(boardOnly), panels = Summarise(withPanels),
                      mazed = Summarise(withPanelsAndMaze);
        std::printf("render submission, board only:  median %.3f ms, p95 %.3f ms (%zu frames)\n",
                    board.median, board.p95, boardOnly.size());
        std::printf("render submission, with panels: median %.3f ms, p95 %.3f ms (%zu frames)\n",
                    panels.median, panels.p95, withPanels.size());
        std::printf("render submission, with maze:   median %.3f ms, p95 %.3f ms (%zu frames)\n",
                    mazed.median, mazed.p95, withPanelsAndMaze.size());
        // A difference of two medians, not the median of paired differences, so noise can make it
        // slightly negative.
        std::printf("panels add:                     %.3f ms a frame (median)\n",
                    panels.median - board.median);
        std::printf("the maze adds:                  %.3f ms a frame (median)\n",
                    mazed.median - panels.median);
        // Means over the counted frames, unlike the medians above; without any counted frame they
        // print as 0 instead of dividing by zero.
        std::printf(
            "allocations per frame with panels: UI %.2f, whole update %.2f (%ld frames)\n",
            uiFrames > 0 ? static_cast<double>(uiAllocations) / static_cast<double>(uiFrames) : 0.0,
            uiFrames > 0 ? static_cast<double>(updateAllocations) / static_cast<double>(uiFrames) : 0.0,
            uiFrames);
        std::printf("draw calls with panels: %d\n", renderer.LastFrameStats().drawCalls);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ui_frames: %s\n", error.what());
        return 1;
    }
    return 0;
}
