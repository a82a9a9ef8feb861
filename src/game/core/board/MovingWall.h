#pragma once
// A wall that slides with every swipe. It stops every mover and is never entered.

#include "game/core/board/MovableEntity.h"

namespace CoreMechanic::Entities {

class MovingWall : public MovableEntity {
public:
    EntityTypes Type() const override { return EntityTypes::MovingWall; }
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::Stop; }
    PenetrationStrategy OnPenetrated(Entity&) override { return PenetrationStrategy::None; }
};

}  // namespace CoreMechanic::Entities
