#pragma once
// A theme's entrance and exit when the current theme is switched (FadeTextureAnimation).

#include "engine/tasks/Task.h"

#include "game/themes/animations/ThemeAnimation.h"

namespace Themes {

class ThemeChangeAnimation : public ThemeAnimation {
public:
    // Without animate, the theme's look is set at once and the task is already complete.
    virtual Engine::Task<> AnimateThemeIn(bool animate) = 0;
    virtual Engine::Task<> AnimateThemeOut(bool animate) = 0;
};

}  // namespace Themes
