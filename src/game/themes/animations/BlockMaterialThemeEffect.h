#pragma once
// The base of theme effects that animate the theme's block materials (blinks, shines): it keeps the
// services they use, one cancellable loop at a time, and the game's quit, on which the derived effect
// puts the materials back (RestoreMaterials). Between a stage's win and the next stage's start the
// loop is told to rest (_playEffects), and while the game is at rest (AtRest()) it starts nothing new. The
// quit subscription ends with the effect.

#include <optional>

#include "game/themes/animations/ThemeEffect.h"

namespace Themes {

class Theme;

class BlockMaterialThemeEffect : public ThemeEffect {
public:
    ~BlockMaterialThemeEffect() override;

    void Construct(const ThemeAnimationServices& services) override;

    bool IsPlaying() const { return _loop.has_value(); }

protected:
    explicit BlockMaterialThemeEffect(const Theme& theme) : _theme(theme) {}

    // Undoes what the effect writes into the theme's block materials (at the game's quit).
    virtual void RestoreMaterials() = 0;
    // The effect's loop; ends when the token is cancelled.
    virtual Engine::Task<> Loop(Engine::CancellationToken ct) = 0;

    // Cancels a running loop and starts a new one (when the board's services are there).
    void Restart();
    // Cancels the running loop.
    void Stop();

    Engine::Random& Random() const { return _random != nullptr ? *_random : Engine::Random::Presentation(); }
    Engine::TweenRunner& Tweens() const {
        return _tweens != nullptr ? *_tweens : Engine::TweenRunner::Current();
    }

    const Theme& _theme;
    CoreMechanic::Map::LevelBuilder* _levelBuilder = nullptr;
    Sounds::ISoundPlayer* _soundPlayer = nullptr;
    bool _playEffects = false;

private:
    Engine::TweenRunner* _tweens = nullptr;
    Engine::Random* _random = nullptr;
    Engine::Event<>* _quit = nullptr;
    Engine::SubscriptionHandle _quitSubscription;
    std::optional<Engine::CancellationSource> _loop;
};

}  // namespace Themes
