#pragma once
// An effect manager that shows nothing and remembers every effect it was asked to play, each with a
// quiet instance of its own (no pooling). Every non-empty name counts as a known effect; an empty name
// plays nothing. Instances live as long as the manager.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/IEffectManager.h"
#include "game/effects/QuietEffectPlayer.h"

namespace Effects {

class QuietEffectManager : public IEffectManager {
public:
    struct PlayedEffect {
        std::string name;
        Engine::Transform* parent;
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        QuietEffectPlayer* player;  // null when nothing was played
    };

    IEffectPlayer* PlayEffect(std::string_view name, Engine::Transform* parent, Engine::Vector3 position,
                              Engine::Quaternion rotation) override;

    // Every request in order.
    const std::vector<PlayedEffect>& PlayedEffects() const { return _played; }
    // Forgets the requests; the instances stay valid.
    void Clear() { _played.clear(); }

private:
    std::vector<PlayedEffect> _played;
    std::vector<std::unique_ptr<QuietEffectPlayer>> _players;
};

}  // namespace Effects
