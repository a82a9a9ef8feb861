#pragma once
// A board as JSON, in the form `mergeway-tool simulate` prints and the game's `board` script command
// writes: {"size":[w,h],"entities":[{"type":"Block","position":[x,y],"value":v},...],"won":b}, entities
// in board-list order.

#include <nlohmann/json.hpp>

#include "game/core/board/BoardSnapshot.h"

namespace CoreMechanic {

nlohmann::ordered_json BoardJson(const BoardSnapshot& board, bool won);

}  // namespace CoreMechanic
