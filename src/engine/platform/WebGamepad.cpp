#include "engine/platform/WebGamepad.h"

#include <cstring>

#include <emscripten/html5.h>

namespace Engine {

namespace {

constexpr struct {
    int index;
    GamepadButton button;
} kStandardButtons[] = {
    {0, GamepadButton::South},     {1, GamepadButton::East},       {2, GamepadButton::West},
    {3, GamepadButton::North},     {12, GamepadButton::DpadUp},    {13, GamepadButton::DpadDown},
    {14, GamepadButton::DpadLeft}, {15, GamepadButton::DpadRight},
};

// Whether the page has seen a pad: sampling asks the browser for its pads every frame, which a phone
// (that has none) need not pay for. A pad shows itself with "gamepadconnected" when first pressed.
bool g_seenPad = false;

EM_BOOL OnPadConnected(int, const EmscriptenGamepadEvent*, void*) {
    g_seenPad = true;
    return EM_FALSE;
}

}  // namespace

GamepadState SampleWebGamepad() {
    GamepadState state;
    static const bool listening = emscripten_set_gamepadconnected_callback(
                                      nullptr, EM_FALSE, OnPadConnected) == EMSCRIPTEN_RESULT_SUCCESS;
    // Without the event (a browser that does not send it) every frame samples, as it must.
    if (listening && !g_seenPad)
        return state;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return state;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad{};
        if (emscripten_get_gamepad_status(index, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected)
            continue;
        state.connected = true;
        if (pad.numAxes >= 2)
            state.leftStick = Vector2{static_cast<float>(pad.axis[0]), -static_cast<float>(pad.axis[1])};
        if (std::strcmp(pad.mapping, "standard") == 0) {
            for (const auto& entry : kStandardButtons) {
                if (entry.index < pad.numButtons)
                    state.Set(entry.button, pad.digitalButton[entry.index] != 0);
            }
        }
        break;
    }
    return state;
}

}  // namespace Engine
