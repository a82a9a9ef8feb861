#pragma once
// One board cell as the level builder lays it out: the world position of its centre.

#include "engine/core/Vector.h"

namespace CoreMechanic::Map {

struct Cell {
    Engine::Vector3 Position;

    bool operator==(const Cell&) const = default;
};

}  // namespace CoreMechanic::Map
