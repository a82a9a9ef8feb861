#pragma once
// A panel test whose frames run through a frame loop, so the panels' tasks (timed entrances, waits for
// a tap or an answer) resume as in the game: each frame ticks the tweens, the scene and the UI of the
// headless game UI (GameUIFixture). A test builds the UI factory with the context its panels need.

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/platform/FrameLoop.h"
#include "engine/store/MemoryStore.h"

#include "game/core/helpers/Stats.h"
#include "game/game_ui/GameUIFixture.h"
#include "game/game_ui/PanelContext.h"
#include "game/game_ui/UIFactory.h"
#include "game/game_ui/panels/IconsConfig.h"

namespace GameUI::Testing {

class LoopedPanelTest : public ::testing::Test {
protected:
    LoopedPanelTest() {
        _step = loop.AddUpdateStep([this](const Engine::FrameTime& time) {
            f.tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
            f.scene.Update(time.deltaTime);
            f.ui.Route(f.input);
            f.ui.Refresh(GameUIFixture::kScreen);
        });
    }
    ~LoopedPanelTest() override { loop.RemoveUpdateStep(_step); }

    // The factory over the shipped templates, its root spawned; the context gets the fixture's
    // settings and one level played.
    void BuildFactory(PanelContext context) {
        context.settings = f.settings.get();
        context.levelsPlayed = [] { return 1; };
        factory = std::make_unique<UIFactory>(f.ui, f.templates, f.config, std::move(context));
        factory->SpawnRoot();
        f.ui.Refresh(GameUIFixture::kScreen);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.RunFrame(1.0f / 60);
    }
    void Tap(Engine::Vector2 position) {
        f.input.BeginFrame();
        f.input.FeedPointer(position, true);
        Frames(1);
        f.input.BeginFrame();
        f.input.FeedPointer(position, false);
        Frames(1);
        f.input.BeginFrame();
    }
    bool Visible(const std::string& path) { return f.ui.FindVisible(path) != nullptr; }

    // The play counters some panels read (a boss's rank), bound for as long as any panel lives.
    Engine::MemoryStore statsStore;
    CoreMechanic::Stats::ScopedStore boundStats{statsStore};
    GameUIFixture f;
    // The shipped icons, for a context whose panels show them.
    Panels::IconsConfig icons{Panels::IconsConfig::Load(GameUIFixture::Assets() / "ui" / "icons.json")};
    Engine::FrameLoop loop;
    std::unique_ptr<UIFactory> factory;

private:
    Engine::SubscriptionHandle _step;
};

}  // namespace GameUI::Testing
