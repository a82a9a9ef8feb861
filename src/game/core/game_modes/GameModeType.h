#pragma once
// Which game mode plays the next turn of the game loop.

#include <cstdint>

namespace CoreMechanic::GameModes {

enum class GameModeType : int32_t { Default = 0, Rewarded = 1 };

}  // namespace CoreMechanic::GameModes
