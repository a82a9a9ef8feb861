/*
 * Opens in two phases: the collision answer lets a key in, then the penetration answer asks for
 * both pieces to be removed.
 */
#include "game/core/board/Lock.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"

#include "game/effects/IEffectManager.h"

namespace CoreMechanic::Entities {

CollisionStrategy Lock::OnBlocking(Entity& mover) {
    return mover.Type() == EntityTypes::Key ? CollisionStrategy::None : CollisionStrategy::Stop;
}

PenetrationStrategy Lock::OnPenetrated(Entity& penetrator) {
    if (penetrator.Type() != EntityTypes::Key)
        return PenetrationStrategy::None;
    // Without a manager or an effect name only the visual is skipped; the lock still opens.
    if (_effectManager && !effect.empty())
        _effectManager->PlayEffect(effect, nullptr, Transform().Position(), Engine::Quaternion::Identity());
    return PenetrationStrategy::KillPenetrator | PenetrationStrategy::KillPenetrated;
}

void Lock::Kill() {
    // The qualified call reaches the base removal; a plain Kill() would dispatch back here and
    // shrink again.
    ShrinkThen(0.2f, Engine::Ease::InBack, [this] { Entity::Kill(); });
}

}  // namespace CoreMechanic::Entities
