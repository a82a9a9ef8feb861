#pragma once
// Turns a page's mouse and touch events into the one pointer the game reads (Input's first touch):
// the first finger down holds the pointer until it lifts or is cancelled, and further fingers are
// ignored meanwhile; the mouse's left button is the pointer as on the desktop, except while a finger
// holds it (browsers may send mouse events of their own for a tap). Positions pass through as given.
// Used by the web canvas (WebCanvas); plain logic, so it is tested on the desktop too.

#include <functional>
#include <optional>

#include "engine/core/Vector.h"

namespace Engine {

class TouchPointer {
public:
    // Where the pointer is, and for a press or a release the new state (none for a move).
    using Sink = std::function<void(Vector2 position, std::optional<bool> pressed)>;

    explicit TouchPointer(Sink sink) : _sink(std::move(sink)) {}

    void OnMouse(Vector2 position, std::optional<bool> pressed);
    void OnTouchStart(long id, Vector2 position);
    void OnTouchMove(long id, Vector2 position);
    // A lifted or cancelled finger.
    void OnTouchEnd(long id, Vector2 position);

    bool TouchHeld() const { return _touch.has_value(); }

private:
    Sink _sink;
    std::optional<long> _touch;  // the finger that holds the pointer
};

}  // namespace Engine
