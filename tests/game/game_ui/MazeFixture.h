/*
 * Builds a progress bar and its maze from code, so that a test can call Next on the bar and watch
 * it move. The constructor loads the themes and settings, puts up the canvas and registers icon
 * templates under the names that the icon lists then refer to. MakeBar hangs a new bar below the
 * canvas and constructs it over those, and Step or Frames lets time pass. The bars of one fixture
 * share its scene, tween runner and bound statistics store, so what one bar leaves there is there
 * for the next.
 */
#pragma once
// A maze bar headless: the shipped themes and settings, a canvas of a 1440 x 2960 screen (scale 1),
// the bar's element tree built in code (strip, maze, player and icon holders), templates for the
// player and special-level icons, and a memory store bound to the play statistics.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "game/core/helpers/Stats.h"
#include "game/core/map/Level.h"
#include "game/game_ui/panels/Icon.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/game_ui/panels/progress_bars/Maze.h"
#include "game/game_ui/panels/progress_bars/PlayerMazeIcon.h"
#include "game/game_ui/panels/progress_bars/ProgressBar.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"
#include "game/themes/ThemesConfig.h"

namespace GameUI::Testing {

class MazeFixture {
public:
    static constexpr Engine::Vector2Int kScreen{1440, 2960};
    static constexpr float kPpu = 120;

    static std::filesystem::path Assets() { return MERGEWAY_ASSETS_DIR; }

    // Members are initialised in the order they are declared, and themes stands before settings
    // there, so the settings are loaded against themes that are already read.
    MazeFixture()
        : themes(Themes::ThemesConfig::Load(Assets() / "themes")),
          settings(Services::Settings::Load(Assets() / "settings.json", themes)) {
        canvasObject = scene.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        // The reference height equals the height of kScreen: 2960 / 2960 gives the scale of 1, so
        // canvas units and pixels agree.
        canvas->SetReferenceHeight(2960);
        canvas->SetScreen(kScreen, {0, 0, static_cast<float>(kScreen.x), static_cast<float>(kScreen.y)});
        for (const std::string& name : {std::string("MazePlayerIcon")}) {
            templates.Register(name, [](Engine::GameObject& object) {
                object.AddComponent<Engine::UI::RectTransform>();
                auto frame = object.AddComponent<Engine::UI::Image>("circle");
                object.AddComponent<Panels::PlayerMazeIcon>()->frame = frame.get();
            });
        }
        // The names must match those put into icons below, letter for letter, or a bar would ask
        // for a template that is not registered.
        for (const char* name : {"iconLock", "iconMagnet", "iconMergeBoss0", "iconMergeBoss1",
                                 "iconPaintBoss0", "SunriseMazeIcon", "NebulaMazeIcon"}) {
            templates.Register(name, [](Engine::GameObject& object) {
                object.AddComponent<Engine::UI::RectTransform>();
                auto frame = object.AddComponent<Engine::UI::Image>("star");
                auto icon = object.AddComponent<Panels::Icon>();
                icon->frame = frame.get();
                // The two states use different sprites, so a test can read from the sprite name
                // whether an icon is coloured.
                icon->notColored = "circle";
                icon->colored = "star";
            });
        }
        icons.bonusIcons.lockIcon = "iconLock";
        icons.bonusIcons.magnetIcon = "iconMagnet";
        icons.mergeBossIcons = {"iconMergeBoss0", "iconMergeBoss1"};
        icons.paintBossIcons = {"iconPaintBoss0"};
    }

    // A bar built like its template: the strip along the top, the maze on it, the holders inside.
    Panels::ProgressBar& MakeBar() {
        auto root = canvasObject->CreateChild("progressBar");
        auto rootRect = root->AddComponent<Engine::UI::RectTransform>();
        rootRect->SetAnchors({0, 0}, {1, 1});
        rootRect->SetSizeDelta({0, 0});
        auto area = root->CreateChild("mazeArea");
        auto areaRect = area->AddComponent<Engine::UI::RectTransform>();
        // Both anchors lie on the top edge, so the width follows the parent and the size delta
        // alone gives the height: 300 units.
        areaRect->SetAnchors({0, 1}, {1, 1});
        areaRect->SetSizeDelta({0, 300});
        area->Transform().SetLocalPosition({0, -600, 0});
        auto maze = area->AddComponent<Panels::Maze>();
        auto player = area->CreateChild("player");
        auto playerRect = player->AddComponent<Engine::UI::RectTransform>();
        auto icon = area->CreateChild("icon");
        auto iconRect = icon->AddComponent<Engine::UI::RectTransform>();
        auto bar = root->AddComponent<Panels::ProgressBar>();
        // The bar's parts are wired by hand before Construct is called, as a loaded template would
        // bring them.
        bar->mazeArea = areaRect.get();
        bar->main = maze.get();
        bar->playerHolder = playerRect.get();
        bar->iconTransform = iconRect.get();
        bar->ppu = kPpu;
        bar->Construct(*settings, templates, icons, nullptr);
        // The fixture keeps a share in the bar, so the reference returned stays valid as long as
        // the fixture does.
        bars.push_back(bar);
        return *bar;
    }

    // The level has no grids; the type is what tells one level from another here.
    static std::shared_ptr<CoreMechanic::Map::Level> MakeLevel(CoreMechanic::Map::LevelType type) {
        return std::make_shared<CoreMechanic::Map::Level>(std::vector<CoreMechanic::Map::LevelGrid>{},
                                                          CoreMechanic::Map::Difficulty::Easy, 1, type);
    }

    // Frames of 1/60 s for tweens and components.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Tweens move first and components update after them, so a component sees the tweened
            // values of the same frame.
            tweens.Tick(1.0f / 60, 1.0f / 60);
            scene.Update(1.0f / 60);
        }
    }
    // Next, then long enough for the scroll, the step and the fill.
    void Step(Panels::ProgressBar& bar) {
        bar.Next();
        // 40 frames of 1/60 s are about 0.67 s.
        Frames(40);
    }

    Engine::MemoryStore store;
    // Declared after the store it binds, so it is unbound before that store is destroyed. The
    // tween runner and its scope below follow the same rule, and the scene comes after both, so
    // its components go while the runner is still current.
    CoreMechanic::Stats::ScopedStore boundStore{store};
    Themes::ThemesConfig themes;
    std::unique_ptr<Services::Settings> settings;
    Engine::TweenRunner tweens;
    Engine::TweenRunner::ScopedCurrent currentTweens{tweens};
    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    std::shared_ptr<Engine::GameObject> canvasObject;
    std::shared_ptr<Engine::UI::Canvas> canvas;
    Panels::IconsConfig icons;
    std::vector<std::shared_ptr<Panels::ProgressBar>> bars;
};

}  // namespace GameUI::Testing
