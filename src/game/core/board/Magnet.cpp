/*
 * Swaps the idle particles for the burst on entry and hides just the model on Kill.
 */
#include "game/core/board/Magnet.h"

namespace CoreMechanic::Entities {

PenetrationStrategy Magnet::OnPenetrated(Entity&) {
    // Either emitter may be unset; the answer stays the same.
    if (idleParticles)
        idleParticles->Stop(true);
    if (activeParticles)
        activeParticles->Play();
    return PenetrationStrategy::Freeze | PenetrationStrategy::KillPenetrated;
}

void Magnet::Kill() {
    if (model)
        model->SetActive(false);
}

}  // namespace CoreMechanic::Entities
