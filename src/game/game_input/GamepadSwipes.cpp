/*
 * Turns successive gamepad states into one-shot commands: a swipe, restart and confirm. Step must
 * see the states in order, because it keeps the last one and whether the stick is armed between
 * calls. The D-pad wins over the stick.
 */
#include "game/game_input/GamepadSwipes.h"

#include <algorithm>
#include <cmath>

#include "game/game_input/SwipeInput.h"

namespace GameInput {

namespace {

constexpr struct {
    Engine::GamepadButton button;
    Engine::Vector2Int direction;
} kDpad[] = {
    {Engine::GamepadButton::DpadUp, Engine::Vector2Int::Up()},
    {Engine::GamepadButton::DpadRight, Engine::Vector2Int::Right()},
    {Engine::GamepadButton::DpadDown, Engine::Vector2Int::Down()},
    {Engine::GamepadButton::DpadLeft, Engine::Vector2Int::Left()},
};

}  // namespace

// Losing the connection forgets the held state and rearms the stick.
GamepadCommands GamepadSwipes::Step(const Engine::GamepadState& state) {
    if (!state.connected) {
        _previous = {};
        _stickArmed = true;
        return {};
    }
    GamepadCommands commands;
    for (const auto& entry : kDpad) {
        if (Pushed(state, entry.button)) {
            commands.swipe = entry.direction;
            break;
        }
    }
    // Runs even when the D-pad has already swiped, so the stick's arming keeps up with its
    // position.
    const Engine::Vector2Int stick = StickSwipe(state.leftStick);
    if (commands.swipe == Engine::Vector2Int::Zero())
        commands.swipe = stick;
    commands.restart = Pushed(state, Engine::GamepadButton::West);
    commands.confirm = Pushed(state, Engine::GamepadButton::South);
    // Stored last, so the previous step's state is still there during the Pushed calls.
    _previous = state;
    return commands;
}

Engine::Vector2Int GamepadSwipes::StickSwipe(Engine::Vector2 stick) {
    // The larger axis counts: (0.3, -0.8) reaches 0.8.
    const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
    if (reach < kRearmThreshold) {
        _stickArmed = true;
        return Engine::Vector2Int::Zero();
    }
    // One push gives one swipe; the stick must fall below kRearmThreshold before the next.
    if (!_stickArmed || reach <= kFireThreshold)
        return Engine::Vector2Int::Zero();
    _stickArmed = false;
    return SwipeInput::GetSwipe(stick);
}

}  // namespace GameInput
