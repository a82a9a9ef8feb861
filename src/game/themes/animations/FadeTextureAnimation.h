#pragma once
// The theme-change animation of a theme with a tiled platform texture: the texture's opacity
// ("_TileOpacity" of the platform material) fades from nothing to maxOpacity over 0.5 s when the theme
// comes in animated, and is set to maxOpacity at once otherwise. The material written is the current
// theme's (it follows the settings' theme), not necessarily the theme that owns the animation, so the
// theme coming in fades its own platform whichever theme's animator is asked.

#include <memory>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

#include "game/themes/animations/ThemeChangeAnimation.h"

namespace Themes {

class Theme;

class FadeTextureAnimation : public ThemeChangeAnimation {
public:
    static constexpr float kFadeSeconds = 0.5f;

    explicit FadeTextureAnimation(float maxOpacity) : _maxOpacity(maxOpacity) {}
    ~FadeTextureAnimation() override;

    // Follows the settings' current theme from now on (nothing is written without settings).
    void Construct(const ThemeAnimationServices& services) override;
    Engine::Task<> AnimateThemeIn(bool animate) override;
    // The opacity goes to its maximum at once; animated, it then fades out.
    Engine::Task<> AnimateThemeOut(bool animate) override;

    float MaxOpacity() const { return _maxOpacity; }
    float Opacity() const { return _opacity; }
    // Stores the opacity and writes it into the current theme's platform material.
    void SetOpacity(float opacity);

private:
    Engine::Task<> Fade(float to);

    float _maxOpacity;
    float _opacity = 0;
    Services::Settings* _settings = nullptr;
    Engine::TweenRunner* _tweens = nullptr;
    std::shared_ptr<Theme> _theme;
    Engine::Tween _tween;
    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace Themes
