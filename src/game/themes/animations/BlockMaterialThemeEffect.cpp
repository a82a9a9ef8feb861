/*
 * Starts and cancels the derived effect's loop: Construct stores the services, then Restart
 * replaces the running loop and Stop ends it.
 */
#include "game/themes/animations/BlockMaterialThemeEffect.h"

namespace Themes {

BlockMaterialThemeEffect::~BlockMaterialThemeEffect() {
    Stop();
    // The quit handler captures this, so it must not outlive the effect.
    if (_quit != nullptr)
        _quit->Unsubscribe(_quitSubscription);
}

void BlockMaterialThemeEffect::Construct(const ThemeAnimationServices& services) {
    _levelBuilder = services.levelBuilder;
    _soundPlayer = services.soundPlayer;
    _tweens = services.tweens;
    _random = services.random;
    _rest = services.rest;
    _quit = services.applicationQuit;
    if (_quit != nullptr)
        _quitSubscription = _quit->Subscribe([this] { RestoreMaterials(); });
}

void BlockMaterialThemeEffect::Stop() {
    if (_loop) {
        _loop->Cancel();
        _loop.reset();
    }
}

void BlockMaterialThemeEffect::Restart() {
    Stop();
    // Without a level builder the old loop still stops, and IsPlaying() turns false.
    if (_levelBuilder != nullptr) {
        _loop.emplace();
        Loop(_loop->Token()).Forget();
    }
}

}  // namespace Themes
