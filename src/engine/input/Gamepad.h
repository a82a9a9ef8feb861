#pragma once
// One gamepad's state as the platform read it this frame, in the standard layout: the face buttons by
// their place (South is the bottom one, A on most pads), the D-pad, and the left stick with its axes in
// [-1, 1], x to the right and y up (a platform whose stick counts y downwards flips it). A platform
// with no pad connected feeds the default state (not connected, nothing held, the stick centred).

#include <array>
#include <cstddef>

#include "engine/core/Vector.h"

namespace Engine {

enum class GamepadButton { South, East, West, North, DpadUp, DpadRight, DpadDown, DpadLeft };
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::DpadLeft) + 1;

struct GamepadState {
    bool connected = false;
    std::array<bool, kGamepadButtonCount> buttons{};
    Vector2 leftStick;

    bool Held(GamepadButton button) const { return buttons[static_cast<std::size_t>(button)]; }
    void Set(GamepadButton button, bool held) { buttons[static_cast<std::size_t>(button)] = held; }
};

}  // namespace Engine
