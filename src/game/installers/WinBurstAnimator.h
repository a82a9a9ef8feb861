#pragma once
// The win animation the game plays while its themes bring no animator of their own: after the theme's
// win-effect delay, the win effect bursts above the board in the winning block's colour (white for a
// skipped stage), and the board pauses a moment before it moves on. Theme switches change nothing on
// screen by themselves.

#include "engine/core/Vector.h"

#include "game/effects/IEffectManager.h"
#include "game/themes/IThemeAnimator.h"
#include "game/themes/Theme.h"

namespace Installers {

class WinBurstAnimator : public Themes::IThemeAnimator {
public:
    // From the win effect to the next stage's slide.
    static constexpr float kWinPauseSeconds = 0.6f;
    // Just above the middle of the board.
    static constexpr Engine::Vector3 kWinEffectPosition{0, 1.5f, 0};

    // Both must outlive the animator.
    WinBurstAnimator(const Themes::Theme& theme, Effects::IEffectManager& effects)
        : _theme(theme), _effects(effects) {}

    void AnimateThemeOut(bool animate) override { (void)animate; }
    void AnimateThemeIn(bool animate) override { (void)animate; }
    void OnLevelStarted() override {}
    void OnLevelEnded() override {}
    Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                              CoreMechanic::Map::LevelType levelType) override;

private:
    const Themes::Theme& _theme;
    Effects::IEffectManager& _effects;
};

}  // namespace Installers
