#pragma once
// Plays one level over and over, each turn from its first stage (the designers' practice run).

#include "game/core/game_modes/GameMode.h"

namespace CoreMechanic::GameModes {

class PracticeGameMode : public GameMode {
public:
    PracticeGameMode(CoreMechanic::LevelManager& levelManager, CoreMechanic::UIManager& uiManager,
                     Services::Settings& settings, std::shared_ptr<const Map::Level> level,
                     Themes::ThemeAnimatorOf themeAnimators);

    GameModeType Type() const override { return GameModeType::Default; }
    Engine::Task<GameModeType> Play(Engine::CancellationToken ct) override;

private:
    std::shared_ptr<const Map::Level> _level;
};

}  // namespace CoreMechanic::GameModes
