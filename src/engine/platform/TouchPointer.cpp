/*
 * Forwards mouse and touch events to one sink, with _touch as the lock that decides whose events
 * pass.
 */
#include "engine/platform/TouchPointer.h"

namespace Engine {

void TouchPointer::OnMouse(Vector2 position, std::optional<bool> pressed) {
    if (!_touch)
        _sink(position, pressed);
}

void TouchPointer::OnTouchStart(long id, Vector2 position) {
    if (_touch)
        return;
    _touch = id;
    _sink(position, true);
}

void TouchPointer::OnTouchMove(long id, Vector2 position) {
    if (_touch == id)
        _sink(position, std::nullopt);
}

void TouchPointer::OnTouchEnd(long id, Vector2 position) {
    if (_touch != id)
        return;
    // Released before the sink runs, so the sink already sees TouchHeld() as false.
    _touch.reset();
    _sink(position, false);
}

}  // namespace Engine
