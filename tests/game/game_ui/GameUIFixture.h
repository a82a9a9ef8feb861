#pragma once
// The game's UI headless: the shipped themes, settings and UI data over an engine UI of a 1440 x 2960
// screen (scale factor 1), a tween runner, and frames that tick tweens, the scene and the UI.

#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include "game/game_ui/UIAssets.h"
#include "game/game_ui/UIFactory.h"
#include "game/locale/Localization.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace GameUI::Testing {

class GameUIFixture {
public:
    static constexpr Engine::Vector2Int kScreen{1440, 2960};

    static std::filesystem::path Assets() { return MERGEWAY_ASSETS_DIR; }

    GameUIFixture()
        : themes(Themes::ThemesConfig::Load(Assets() / "themes")),
          settings(Services::Settings::Load(Assets() / "settings.json", themes)),
          localization(Locale::Localization::LoadDirectory(Assets() / "locales")) {
        config = LoadUIAssets(Assets(), ui, templates, localization);
        input.SetPressClaimer([this](Engine::Vector2 position) { return ui.ClaimPress(position); });
        ui.Refresh(kScreen);
    }

    // The factory over the shipped templates, its root spawned.
    UIFactory& Factory() {
        if (!factory) {
            PanelContext context;
            context.settings = settings.get();
            context.levelsPlayed = [this] { return levelsPlayed; };
            context.localization = &localization;
            factory = std::make_unique<UIFactory>(ui, templates, config, context);
            factory->SpawnRoot();
            ui.Refresh(kScreen);
        }
        return *factory;
    }

    // Frames of 1/60 s: tweens, components (Start first), then routing and layout.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            tweens.Tick(1.0f / 60, 1.0f / 60);
            scene.Update(1.0f / 60);
            ui.Route(input);
            ui.Refresh(kScreen);
        }
    }
    // Press and release at a screen point (pixels, y up), a frame each.
    void Tap(Engine::Vector2 position) {
        input.BeginFrame();
        input.FeedPointer(position, true);
        Frames(1);
        input.BeginFrame();
        input.FeedPointer(position, false);
        Frames(1);
        input.BeginFrame();
    }
    Engine::Vector2 CentreOf(const std::string& path) {
        auto object = ui.FindVisible(path);
        EXPECT_TRUE(object) << path;
        return object ? object->FindComponent<Engine::UI::RectTransform>()->ScreenBounds().Center()
                      : Engine::Vector2{};
    }

    // The settings outlive the scene: panels unsubscribe from them when they are destroyed.
    Themes::ThemesConfig themes;
    std::unique_ptr<Services::Settings> settings;
    // English unless a test makes another locale current; outlives the panels that listen to it.
    Locale::Localization localization;
    Engine::TweenRunner tweens;
    Engine::TweenRunner::ScopedCurrent currentTweens{tweens};
    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    Engine::RenderAssets assets;
    Engine::UI::UISystem ui{assets};
    Engine::Input input;
    UITemplatesConfig config;
    int levelsPlayed = 0;
    std::unique_ptr<UIFactory> factory;
};

}  // namespace GameUI::Testing
