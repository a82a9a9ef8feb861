#pragma once
// Questions asked about an entity kind: which kind of level it introduces.

#include "game/core/board/EntityTypes.h"
#include "game/core/map/LevelType.h"

namespace CoreMechanic::Entities {

class EntityTypesExtensions {
public:
    // The level kind an entity kind introduces: Key belongs to Lock levels, BossSleepy shares the sticky
    // boss's value, and walls, blocks and None (or an unknown value) introduce nothing (Default).
    static Map::LevelType ToLevelType(EntityTypes type);
};

}  // namespace CoreMechanic::Entities
