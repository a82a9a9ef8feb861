#pragma once
// Plays effects by name (the theme's merge effect, the paint boss's step and collision effects, win
// effects): under a parent transform at a local position and rotation, or in the world without one.

#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include "game/effects/IEffectPlayer.h"

namespace Engine {
class Transform;
}

namespace Effects {

class IEffectManager {
public:
    virtual ~IEffectManager() = default;

    // Plays the named effect under parent (null: the world) at the given local position and rotation
    // (Identity for none). Returns the playing instance, or null when no effect has that name.
    virtual IEffectPlayer* PlayEffect(std::string_view name, Engine::Transform* parent,
                                      Engine::Vector3 position, Engine::Quaternion rotation) = 0;
};

}  // namespace Effects
