#pragma once
// One way of playing a turn of the endless game loop: the default mode plays one level of the main
// sequence, the rewarded mode a bonus pack. Each turn answers with the mode that plays next.

#include <memory>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/core/game_modes/GameModeType.h"
#include "game/core/map/Level.h"

namespace CoreMechanic::GameModes {

class IGameMode {
public:
    virtual ~IGameMode() = default;

    virtual GameModeType Type() const = 0;
    // The level being played, or last played, by this mode.
    virtual std::shared_ptr<const Map::Level> CurrentLevel() const = 0;
    // Plays one turn; yields the mode of the next turn.
    virtual Engine::Task<GameModeType> Play(Engine::CancellationToken ct) = 0;
};

}  // namespace CoreMechanic::GameModes
