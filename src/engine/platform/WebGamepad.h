#pragma once
// The browser's Gamepad API, sampled once a frame (navigator.getGamepads): the first connected pad in
// the standard layout (buttons 0 to 3 the faces South, East, West, North; 12 to 15 the D-pad up, down,
// left, right; axes 0 and 1 the left stick, y downwards, flipped here). A pad the browser cannot map
// to that layout gives its first two axes as the stick and no buttons, since their places are unknown.
// Browsers expose a pad only after one of its buttons was pressed on the page (and then say so with
// "gamepadconnected"): until that event, nothing is sampled.
//
// Web build only (under EMSCRIPTEN).

#include "engine/input/Gamepad.h"

namespace Engine {

GamepadState SampleWebGamepad();

}  // namespace Engine
