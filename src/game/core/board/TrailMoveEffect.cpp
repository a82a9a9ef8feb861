/*
 * Keeps the tint and the clear count as state to be read by the renderer.
 */
#include "game/core/board/TrailMoveEffect.h"

namespace CoreMechanic::Entities {

void TrailMoveEffect::ChangeColor(Engine::Color color) {
    // The trail's own alpha survives the tint.
    if (allowColorChange)
        _color = Engine::Color(color.r, color.g, color.b, _color.a);
}

void TrailMoveEffect::SetActive(bool isActive) {
    // Counted even when isActive repeats the current state.
    ++_clearCount;
    MoveEffect::SetActive(isActive);
}

}  // namespace CoreMechanic::Entities
