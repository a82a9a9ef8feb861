#pragma once
// Blocks that blink like stars: now and then one block material of the board (shared by every block of
// that value) dims towards minTint and lights up again, with a twinkle. Blinks come only between a
// stage's start and its win; a board without blocks skips the blink. Deactivating, and the game's quit,
// put every block material of the theme back to a white tint.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/tween/Easing.h"

#include "game/themes/animations/ThemeEffect.h"

namespace Themes {

class Theme;

class GalaxyThemeBlinkEffect : public ThemeEffect {
public:
    static constexpr std::string_view TintProperty = "_Tint";

    struct Parameters {
        std::vector<Engine::Ease> curves{Engine::Ease::InOutSine};  // one is drawn per blink
        std::vector<std::string> sounds;                            // one is drawn per blink
        Engine::Vector2 delay{1, 3};                                // seconds between blinks
        Engine::Vector2 duration{0.5f, 1};                          // seconds of one blink, dim and back
        Engine::Color minTint = Engine::Color::White();
    };

    GalaxyThemeBlinkEffect(const Theme& theme, Parameters parameters)
        : _theme(theme), _parameters(std::move(parameters)) {}
    ~GalaxyThemeBlinkEffect() override;

    void Construct(const ThemeAnimationServices& services) override;
    // Starts the blinking anew (replacing a running loop).
    Engine::Task<> Activate(bool animate) override;
    Engine::Task<> Deactivate(bool animate) override;
    void OnLevelStarted() override { _playEffects = true; }
    void OnLevelEnded() override { _playEffects = false; }

    bool IsPlaying() const { return _loop.has_value(); }
    void ResetTint();

private:
    Engine::Task<> Loop(Engine::CancellationToken ct);
    void Stop();

    const Theme& _theme;
    Parameters _parameters;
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
