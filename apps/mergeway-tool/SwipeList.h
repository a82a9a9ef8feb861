#pragma once
// The list of swipes that simulate and hint read (--swipes up,left,undo,...) and its playing on the
// game's simulator (SimulateCommand.cpp).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/helpers/StageSimulator.h"

namespace Tool {

// In a list of swipes: the game's undo.
constexpr int kUndo = -1;

// The direction index (0 up, 1 right, 2 down, 3 left; kUndo for undo) of each name in the list, any
// letter case; an error for the first bad one.
std::optional<std::string> ParseSwipes(const std::string& list, std::vector<int>& swipes);
// Plays the swipes and undos on the simulator, up to the stage's win; one report per swipe played.
nlohmann::ordered_json PlaySwipes(CoreMechanic::StageSimulator& simulator, const std::vector<int>& swipes);

}  // namespace Tool
