#pragma once
// A shine that sweeps diagonally across every block now and then, with a glint: the block materials'
// "_ShineCoord" moves from one corner of the board past the other. It sweeps only between a stage's
// start and its win; at a win, on deactivation and when the game quits the shine is put off every block
// (DefaultCoord).

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/tween/Easing.h"

#include "game/themes/animations/ThemeEffect.h"

namespace Themes {

class Theme;

class GoldThemeShineEffect : public ThemeEffect {
public:
    static constexpr std::string_view ShineCoordProperty = "_ShineCoord";
    // Puts the shine off every block.
    static constexpr float DefaultCoord = std::numeric_limits<float>::lowest();

    struct Parameters {
        float perUnitTime = 0.15f;  // seconds of the sweep per unit of the board's diagonal
        Engine::Vector2 delay{2, 4};
        Engine::Ease curve = Engine::Ease::InOutSine;
        std::vector<std::string> sounds;
    };

    GoldThemeShineEffect(const Theme& theme, Parameters parameters)
        : _theme(theme), _parameters(std::move(parameters)) {}
    ~GoldThemeShineEffect() override;

    void Construct(const ThemeAnimationServices& services) override;
    Engine::Task<> Activate(bool animate) override;
    Engine::Task<> Deactivate(bool animate) override;
    void OnLevelStarted() override { _playEffects = true; }
    void OnLevelEnded() override;

    float ShineCoord() const { return _coord; }
    // Stores the coordinate and writes it into every block material of the theme.
    void SetShineCoord(float coord);
    bool IsPlaying() const { return _loop.has_value(); }

private:
    Engine::Task<> Loop(Engine::CancellationToken ct);
    void Stop();

    const Theme& _theme;
    Parameters _parameters;
    float _coord = DefaultCoord;
    CoreMechanic::Map::LevelBuilder* _levelBuilder = nullptr;
    Sounds::ISoundPlayer* _soundPlayer = nullptr;
    Engine::TweenRunner* _tweens = nullptr;
    Engine::Random* _random = nullptr;
    Engine::Event<>* _quit = nullptr;
    Engine::SubscriptionHandle _quitSubscription;
    bool _playEffects = false;
    std::optional<Engine::CancellationSource> _loop;
};

}  // namespace Themes
