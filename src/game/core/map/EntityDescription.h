#pragma once
// One entity placed on a stage: its kind, its cell, and a kind-specific number (a block's value, a
// gate's number, a merge target's goal).

#include <cstdint>

#include "engine/core/Vector2Int.h"

#include "game/core/board/EntityTypes.h"

namespace CoreMechanic::Map {

struct EntityDescription {
    Entities::EntityTypes type = Entities::EntityTypes::None;
    Engine::Vector2Int position;
    int32_t extraValue = 0;

    bool operator==(const EntityDescription&) const = default;
};

}  // namespace CoreMechanic::Map
