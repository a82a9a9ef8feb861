/*
 * Switches the whole owning object, not just this component.
 */
#include "game/core/board/MoveEffect.h"

#include "engine/scene/GameObject.h"

namespace CoreMechanic::Entities {

void MoveEffect::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}

}  // namespace CoreMechanic::Entities
