/*
 * Fades one float of the current theme's platform material between zero and a maximum.
 * AnimateThemeIn and AnimateThemeOut kill the running tween, set the start opacity and hand over
 * to Fade, whose tween writes each value through SetOpacity. The settings' event swaps _theme, so
 * a fade already running carries on in the new theme's material.
 */
#include "game/themes/animations/FadeTextureAnimation.h"

#include "game/services/Settings.h"
#include "game/themes/Theme.h"

namespace Themes {

// The tween's callbacks and the event handler capture this, so both must end before the members
// go.
FadeTextureAnimation::~FadeTextureAnimation() {
    _tween.Kill();
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

void FadeTextureAnimation::Construct(const ThemeAnimationServices& services) {
    _tweens = services.tweens;
    _settings = services.settings;
    if (_settings == nullptr)
        return;
    _theme = _settings->Theme();
    _themeSubscription = _settings->ThemeChanged.Subscribe(
        [this](std::shared_ptr<Theme> theme) { _theme = std::move(theme); });
}

void FadeTextureAnimation::SetOpacity(float opacity) {
    _opacity = opacity;
    if (_theme)
        _theme->platformMaterial->SetFloat(Theme::TileOpacityProperty, opacity);
}

Engine::Task<> FadeTextureAnimation::AnimateThemeIn(bool animate) {
    _tween.Kill();
    if (!animate) {
        SetOpacity(_maxOpacity);
        return Completed();
    }
    SetOpacity(0);
    return Fade(_maxOpacity);
}

Engine::Task<> FadeTextureAnimation::AnimateThemeOut(bool animate) {
    _tween.Kill();
    SetOpacity(_maxOpacity);
    if (!animate)
        return Completed();
    return Fade(0);
}

Engine::Task<> FadeTextureAnimation::Fade(float to) {
    Engine::TweenRunner& tweens = _tweens != nullptr ? *_tweens : Engine::TweenRunner::Current();
    // The getter gives the start value, so SetOpacity must run before Fade: with a maximum of 0.6,
    // fading out goes from 0.6 to 0.
    _tween =
        tweens.To([this] { return _opacity; }, [this](float value) { SetOpacity(value); }, to, kFadeSeconds);
    return _tween.ToTask();
}

}  // namespace Themes
