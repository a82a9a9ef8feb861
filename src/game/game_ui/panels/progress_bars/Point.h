#pragma once
// One node of the maze: its cell on the maze's grid (x the column, y the row in -1..1) and the random
// generator's state as it stood right after the node was drawn, so a stored journey can resume there.

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

namespace GameUI::Panels {

struct Point {
    Engine::Vector2Int Position;
    Engine::RandomState State;

    bool operator==(const Point&) const = default;
};

}  // namespace GameUI::Panels
