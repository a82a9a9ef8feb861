#pragma once
// The screen behind the board: the theme's UI surface colour, a little towards its primary colour
// (a step deeper, so the floor stands out) and its button colour (a touch of the theme's hue). The
// primary colour, which the caption uses, keeps its contrast against it in either theme.

#include "engine/core/Color.h"

#include "game/themes/Theme.h"

namespace Themes {

inline Engine::Color ScreenBackground(const Theme& theme) {
    const Engine::Color deeper = Engine::Color::Lerp(theme.ui.uiMazeColor, theme.ui.uiPrimaryColor, 0.12f);
    return Engine::Color::Lerp(deeper, theme.ui.uiButtonsColor, 0.15f).WithAlpha(1);
}

}  // namespace Themes
