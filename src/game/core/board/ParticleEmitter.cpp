/*
 * Keeps the wanted on/off state apart from the particle systems that show it. Play and Stop record
 * it in _isPlaying and pass it to whatever systems exist; Awake applies it once the look is built,
 * so calls made earlier are not lost.
 */
#include "game/core/board/ParticleEmitter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/effects/Effects.h"

namespace CoreMechanic::Entities {

void ParticleEmitter::Awake() {
    if (_templates == nullptr || _look.empty())
        return;
    const std::string path = std::string(Effects::Effects::kDefaultEffectsPath) + _look;
    std::shared_ptr<Engine::GameObject> look = _templates->TryInstantiate(path, &Transform());
    if (!look)
        return;
    // Must be set before the loop: Systems() finds the look through this pointer.
    _lookObject = look;
    for (const auto& system : Systems()) {
        if (_isPlaying)
            system->Play();
        else
            system->Stop(true);
    }
}

std::vector<std::shared_ptr<Engine::ParticleSystem>> ParticleEmitter::Systems() const {
    // Gives an empty list before the look is built and after it is destroyed.
    std::shared_ptr<Engine::GameObject> look = _lookObject.lock();
    if (!look)
        return {};
    return look->GetComponentsInChildren<Engine::ParticleSystem>(true);
}

void ParticleEmitter::Play() {
    _isPlaying = true;
    for (const auto& system : Systems())
        system->Play();
}

void ParticleEmitter::Stop(bool withChildren) {
    StopOwnSystems();
    if (!withChildren)
        return;
    // Calls StopOwnSystems rather than Stop, so no emitter searches its own subtree again.
    for (const auto& emitter : Owner().GetComponentsInChildren<ParticleEmitter>(true)) {
        if (emitter.get() != this)
            emitter->StopOwnSystems();
    }
}

void ParticleEmitter::StopOwnSystems() {
    _isPlaying = false;
    for (const auto& system : Systems())
        system->Stop(false);
}

}  // namespace CoreMechanic::Entities
