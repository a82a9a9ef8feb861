/*
 * Gives the trail a random texture before the base switches the object, so the ribbon appears with
 * its new look.
 */
#include "game/effects/RandomMaterialTrail.h"

#include "engine/scene/GameObject.h"

namespace Effects {

// A `trail` whose renderer was destroyed no longer locks and falls back the same way as an unset
// one.
std::shared_ptr<Engine::TrailRenderer> RandomMaterialTrail::Trail() const {
    if (std::shared_ptr<Engine::TrailRenderer> set = trail.lock())
        return set;
    return Owner().GetComponent<Engine::TrailRenderer>();
}

void RandomMaterialTrail::SetActive(bool isActive) {
    std::shared_ptr<Engine::TrailRenderer> renderer = Trail();
    if (renderer && !materials.empty()) {
        // Relies on Range leaving out its upper bound: three materials give 0, 1 or 2.
        const auto index = random->Range(0, static_cast<int32_t>(materials.size()));
        renderer->SetTexture(materials[static_cast<size_t>(index)]);
    }
    MoveEffect::SetActive(isActive);
}

}  // namespace Effects
