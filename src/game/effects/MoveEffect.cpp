/*
 * Switches the object that owns the component; the overriding trails call this last, after
 * preparing their renderer.
 */
#include "game/effects/MoveEffect.h"

#include "engine/scene/GameObject.h"

namespace Effects {

void MoveEffect::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}

}  // namespace Effects
