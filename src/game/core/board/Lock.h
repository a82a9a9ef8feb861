#pragma once
// A lock: stops every mover but a key. A key that enters it opens it (its effect plays at the lock) and
// both leave the board; the lock shrinks away before its object is destroyed.

#include <string>

#include "game/core/board/Entity.h"

namespace Effects {
class IEffectManager;
}

namespace CoreMechanic::Entities {

class Lock : public Entity {
public:
    EntityTypes Type() const override { return EntityTypes::Lock; }
    CollisionStrategy OnBlocking(Entity& mover) override;
    // A key: the effect plays, KillPenetrator + KillPenetrated. Anything else: None.
    PenetrationStrategy OnPenetrated(Entity& penetrator) override;
    // Shrinks over 0.2 s (in-back), then the object is destroyed.
    void Kill() override;

    void SetEffectManager(Effects::IEffectManager* effectManager) { _effectManager = effectManager; }

    std::string effect;  // name of the effect played when the lock opens

private:
    Effects::IEffectManager* _effectManager = nullptr;
};

}  // namespace CoreMechanic::Entities
