#pragma once
// The sticky boss on its cell: it slides with every swipe and stops every mover; its rule set
// holds on to its neighbours.

#include "game/core/board/MovableEntity.h"

namespace CoreMechanic::Entities {

class BossSticky : public MovableEntity {
public:
    EntityTypes Type() const override { return EntityTypes::BossSticky; }
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::Stop; }
    PenetrationStrategy OnPenetrated(Entity&) override { return PenetrationStrategy::None; }
};

}  // namespace CoreMechanic::Entities
