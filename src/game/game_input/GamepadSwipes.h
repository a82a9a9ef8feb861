#pragma once
// A gamepad as the game's commands, one frame at a time: the D-pad and the left stick swipe, West (X
// on most pads) restarts, South (A) confirms. Each push is one command: a D-pad button swipes on the frame it
// goes down, the stick swipes once when it leaves the dead zone (kFireThreshold, along its stronger axis, a
// tie going vertical as with gestures) and again only after it came back near the centre (inside
// kRearmThreshold), so a held stick does not repeat. With several D-pad buttons going down at once
// the first of up, right, down, left swipes, and a D-pad swipe takes the frame over the stick's.
// A pad that disconnects forgets what it held, so its next push counts from a centred stick.

#include "engine/core/Vector2Int.h"
#include "engine/input/Gamepad.h"

namespace GameInput {

struct GamepadCommands {
    Engine::Vector2Int swipe;  // (0, 0): no swipe this frame
    bool restart = false;
    bool confirm = false;

    bool operator==(const GamepadCommands&) const = default;
};

class GamepadSwipes {
public:
    static constexpr float kFireThreshold = 0.5f;
    static constexpr float kRearmThreshold = 0.25f;

    // This frame's state in, this frame's commands out.
    GamepadCommands Step(const Engine::GamepadState& state);

private:
    bool Pushed(const Engine::GamepadState& state, Engine::GamepadButton button) const {
        return state.Held(button) && !_previous.Held(button);
    }
    Engine::Vector2Int StickSwipe(Engine::Vector2 stick);

    Engine::GamepadState _previous;
    bool _stickArmed = true;
};

}  // namespace GameInput
