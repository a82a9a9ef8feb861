#pragma once
// The usual win animation: the theme's win effect bursts on the board's floor in the winning block's
// colour (white for a stage ended without one), and the board waits `delay` seconds before it moves on.

#include <string>

#include "game/themes/animations/ThemeWinEffect.h"

namespace Themes {

class DefaultWinEffect : public ThemeWinEffect {
public:
    static constexpr float kDefaultDelay = 0.5f;

    DefaultWinEffect(std::string effectName, float delay)
        : _effectName(std::move(effectName)), _delay(delay) {}

    void Construct(const ThemeAnimationServices& services) override;
    // Plays the effect (when the game gave an effect manager) and waits; the game's token cancels the
    // wait. `levelType` does not matter.
    Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                              CoreMechanic::Map::LevelType levelType) override;

    const std::string& EffectName() const { return _effectName; }
    float Delay() const { return _delay; }

private:
    std::string _effectName;
    float _delay;
    Effects::IEffectManager* _effectManager = nullptr;
    const Configs::LevelsConfig* _levels = nullptr;
    Engine::CancellationToken _ct;
};

}  // namespace Themes
