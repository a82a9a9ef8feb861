#pragma once
// A shine that sweeps diagonally across every block now and then, with a glint: the block materials'
// "_ShineCoord" moves from one corner of the board past the other. It sweeps only between a stage's
// start and its win, and none starts while the game is at rest; at a win, on deactivation and when the game
// quits the shine is put off every block (DefaultCoord).

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/tween/Easing.h"

#include "game/themes/animations/BlockMaterialThemeEffect.h"

namespace Themes {

class GoldThemeShineEffect : public BlockMaterialThemeEffect {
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
        : BlockMaterialThemeEffect(theme), _parameters(std::move(parameters)) {}
    // The loop ends before the parameters it reads.
    ~GoldThemeShineEffect() override { Stop(); }

    Engine::Task<> Activate(bool animate) override;
    Engine::Task<> Deactivate(bool animate) override;
    void OnLevelStarted() override { _playEffects = true; }
    void OnLevelEnded() override;

    float ShineCoord() const { return _coord; }
    // Stores the coordinate and writes it into every block material of the theme.
    void SetShineCoord(float coord);

protected:
    void RestoreMaterials() override { SetShineCoord(DefaultCoord); }
    Engine::Task<> Loop(Engine::CancellationToken ct) override;

private:
    Parameters _parameters;
    float _coord = DefaultCoord;
};

}  // namespace Themes
