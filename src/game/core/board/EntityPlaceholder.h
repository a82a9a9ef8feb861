#pragma once
// Stands for a boss on the board and never interacts with movers: it lets everything in and ignores
// whatever enters. The merge-target and paint bosses stand on no cell (PositionInGrid (-1, -1)).

#include "game/core/board/Entity.h"

namespace CoreMechanic::Entities {

class EntityPlaceholder : public Entity {
public:
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::None; }
    PenetrationStrategy OnPenetrated(Entity&) override { return PenetrationStrategy::None; }
};

}  // namespace CoreMechanic::Entities
