#pragma once
// The win animation of a meadow: grass (walls of the theme's wall mesh) grows out of every cell that
// holds neither a block nor a wall, each tuft after a random delay and over a random time, and the board
// waits `duration` seconds. The tufts are walls of the level builder, so the next stage's clean-up takes
// them away with the rest of the board.

#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/tween/Easing.h"

#include "game/themes/animations/ThemeWinEffect.h"

namespace Themes {

class GrassWinEffect : public ThemeWinEffect {
public:
    struct Parameters {
        float duration = 1.0f;
        Engine::Ease ease = Engine::Ease::OutBack;
        Engine::Vector2 spawnDelay{0, 0};     // x: shortest, y: longest
        Engine::Vector2 spawnDuration{0, 0};  // x: shortest, y: longest
    };

    explicit GrassWinEffect(Parameters parameters) : _parameters(parameters) {}

    void Construct(const ThemeAnimationServices& services) override;
    // Grows the grass (when the game gave a level builder) and waits `duration`, which nothing cancels.
    // `block` and `levelType` do not matter.
    Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                              CoreMechanic::Map::LevelType levelType) override;

    const Parameters& GetParameters() const { return _parameters; }
    // The level builder's board size.
    Engine::Vector2Int LevelSize() const;

private:
    void GrowGrass();

    Parameters _parameters;
    CoreMechanic::Map::LevelBuilder* _levelBuilder = nullptr;
    Engine::TweenRunner* _tweens = nullptr;
    Engine::Random* _random = nullptr;
};

}  // namespace Themes
