#pragma once
// A key that slides with every swipe. It stops every mover; entering a lock opens it and both leave
// the board (the lock decides, Lock::OnPenetrated).

#include "game/core/board/MovableEntity.h"

namespace CoreMechanic::Entities {

class Key : public MovableEntity {
public:
    EntityTypes Type() const override { return EntityTypes::Key; }
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::Stop; }
    PenetrationStrategy OnPenetrated(Entity&) override { return PenetrationStrategy::None; }
};

}  // namespace CoreMechanic::Entities
