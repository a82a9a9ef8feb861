#pragma once
// Blocks that blink like stars: now and then one block material of the board (shared by every block of
// that value) dims towards minTint and lights up again, with a twinkle. Blinks come only between a
// stage's start and its win, and none starts while the game is at rest; a board without blocks skips the
// blink. Deactivating, and the game's quit, put every block material of the theme back to a white tint.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/tween/Easing.h"

#include "game/themes/animations/BlockMaterialThemeEffect.h"

namespace Themes {

class GalaxyThemeBlinkEffect : public BlockMaterialThemeEffect {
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
        : BlockMaterialThemeEffect(theme), _parameters(std::move(parameters)) {}
    // The loop ends before the parameters it reads.
    ~GalaxyThemeBlinkEffect() override { Stop(); }

    // Starts the blinking anew (replacing a running loop).
    Engine::Task<> Activate(bool animate) override;
    Engine::Task<> Deactivate(bool animate) override;
    void OnLevelStarted() override { _playEffects = true; }
    void OnLevelEnded() override { _playEffects = false; }

    void ResetTint();

protected:
    void RestoreMaterials() override { ResetTint(); }
    Engine::Task<> Loop(Engine::CancellationToken ct) override;

private:
    Parameters _parameters;
};

}  // namespace Themes
