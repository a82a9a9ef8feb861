#include "game/core/board/ParticleEmitter.h"

#include "engine/scene/GameObject.h"

namespace CoreMechanic::Entities {

void ParticleEmitter::Stop(bool withChildren) {
    _isPlaying = false;
    if (!withChildren)
        return;
    for (const auto& emitter : Owner().GetComponentsInChildren<ParticleEmitter>(true))
        emitter->_isPlaying = false;
}

}  // namespace CoreMechanic::Entities
