/*
 * Plays an effect in a fixed order: the pool hands over an instance, the instance starts, and only
 * then does the pool list it as active and most recently used.
 */
#include "game/effects/EffectManager.h"

#include "game/effects/Effects.h"

namespace Effects {

EffectManager::EffectManager(Effects& effects) : _effects(effects) {
    Init();
}

void EffectManager::Init() {
    _effects.Init();
}

EffectPlayer* EffectManager::PlayEffect(std::string_view name, Engine::Transform* parent,
                                        Engine::Vector3 position, Engine::Quaternion rotation) {
    EffectPlayer* player = _effects.Take(name);
    if (player == nullptr)
        return nullptr;
    player->Play(parent, position, rotation);
    _effects.OnPlayed(*player);
    return player;
}

}  // namespace Effects
