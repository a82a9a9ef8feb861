#pragma once
// How a theme styles the heads-up UI: fonts, the maze material and icons of the progress bar, the UI
// particle templates, the UI colours and the sprites of the panels' buttons and badges. Templates,
// sprites and fonts are referred to by name; the UI factory and renderer resolve them.

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace Themes {

struct ThemeUI {
    struct Effects {
        std::string winParticles;   // particle template the UI plays when a stage is won
        std::string mazeParticles;  // particle template laid along the bonus-series maze
    };

    std::string uiFont;
    // Shared: the progress bar works on its own copy.
    std::shared_ptr<Engine::Material> mazeMaterial = std::make_shared<Engine::Material>();
    std::string playerMazeIcon;
    std::string mazeThemeIcon;
    Effects effects;
    Engine::Color uiPrimaryColor = Engine::Color::White();
    Engine::Color uiButtonsColor = Engine::Color::White();
    Engine::Color uiMazeColor = Engine::Color::White();
    // Colour of the travelled maze; fully transparent black means "use the block material's colour".
    Engine::Color uiColoredMazeOverride = Engine::Color::Clear();
    std::string settingsIcon;
    std::string restartIcon;
    std::string soundOnIcon;
    std::string soundOffIcon;
    std::string vibrationOnIcon;
    std::string vibrationOffIcon;
    std::string withdrawConsentIcon;
    std::string skipBackground;
    std::string skipStatusLoading;
    std::string skipStatusReady;
    std::string debugIcon;

    bool HasColoredMazeOverride() const { return uiColoredMazeOverride != Engine::Color::Clear(); }
};

}  // namespace Themes
