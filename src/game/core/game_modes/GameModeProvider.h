#pragma once
// The game modes by type: the default mode (the main sequence, or a practice level) and the rewarded
// mode, both owned by the composition root.

#include <stdexcept>
#include <string>

#include "game/core/game_modes/GameMode.h"
#include "game/core/game_modes/IGameMode.h"

namespace CoreMechanic::GameModes {

class GameModeProvider {
public:
    GameModeProvider(GameMode& defaultGameMode, IGameMode& rewardedGameMode)
        : _defaultGameMode(defaultGameMode), _rewardedGameMode(rewardedGameMode) {}

    GameMode& Default() const { return _defaultGameMode; }
    // std::out_of_range naming "gameModeType" for a value other than the two modes.
    IGameMode& operator[](GameModeType gameModeType) const {
        switch (gameModeType) {
            case GameModeType::Default:
                return _defaultGameMode;
            case GameModeType::Rewarded:
                return _rewardedGameMode;
        }
        throw std::out_of_range("gameModeType: no game mode " +
                                std::to_string(static_cast<int>(gameModeType)));
    }

private:
    GameMode& _defaultGameMode;
    IGameMode& _rewardedGameMode;
};

}  // namespace CoreMechanic::GameModes
