#pragma once
// The main sequence, one level per turn: takes the provider's current level, plays it, moves the
// sequence on (in the same store commit as the level's end), lets the UI close the level, and hands
// over to the rewarded mode when a bonus slot comes next.

#include "game/core/game_modes/GameMode.h"

namespace CoreMechanic {
class LevelProvider;
}

namespace CoreMechanic::GameModes {

class DefaultGameMode : public GameMode {
public:
    DefaultGameMode(CoreMechanic::LevelManager& levelManager, CoreMechanic::UIManager& uiManager,
                    Services::Settings& settings, LevelProvider& levelProvider,
                    Themes::ThemeAnimatorOf themeAnimators);

    GameModeType Type() const override { return GameModeType::Default; }
    Engine::Task<GameModeType> Play(Engine::CancellationToken ct) override;

    // The sequence stands at its special slot and that slot is a bonus slot.
    bool IsCurrentRewarded() const override;

private:
    LevelProvider& _levelProvider;
};

}  // namespace CoreMechanic::GameModes
