#pragma once
// A component that answers the pointer: the UI system finds the nearest one on the pressed element or
// its ancestors and tells it of the press, the drag while held, the release, and a click when the
// release is over the element the press began on. Positions are screen pixels (origin bottom left).

#include "engine/core/Vector.h"

namespace Engine::UI {

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(Vector2 position) { (void)position; }
    virtual void OnDrag(Vector2 position) { (void)position; }
    virtual void OnPointerUp(Vector2 position) { (void)position; }
    virtual void OnPointerClick(Vector2 position) { (void)position; }
};

}  // namespace Engine::UI
