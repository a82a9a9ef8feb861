/*
 * Turns each request into a record and, for a non-empty name, a new player that is already
 * playing.
 */
#include "game/effects/QuietEffectManager.h"

namespace Effects {

IEffectPlayer* QuietEffectManager::PlayEffect(std::string_view name, Engine::Transform* parent,
                                              Engine::Vector3 position, Engine::Quaternion rotation) {
    QuietEffectPlayer* player = nullptr;
    if (!name.empty()) {
        // Each player has its own allocation, so the pointers handed out stay valid when the
        // vector grows.
        player = _players.emplace_back(std::make_unique<QuietEffectPlayer>()).get();
        player->Play();
    }
    _played.push_back({std::string(name), parent, position, rotation, player});
    return player;
}

}  // namespace Effects
