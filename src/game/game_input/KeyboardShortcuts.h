#pragma once
// The game shell's keys on desktop, as the controls name them: restart (R, or a gamepad's West button)
// asks for a restart of the stage, quit (Escape) asks to quit, undo (Z, Backspace) and hint (H) ask for
// those. Polled once per frame in the update phase; each raises its event on the frame the key goes down.
// These are not swipes: input restrictions do not apply, the listener decides whether the request is honoured
// now.

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/game_input/Controls.h"
#include "game/game_input/GamepadSwipes.h"

namespace GameInput {

class KeyboardShortcuts {
public:
    // Polling starts on the next frame and runs until ct is cancelled or this object is destroyed. The
    // device must outlive it. Do not destroy it from inside one of its own handlers.
    KeyboardShortcuts(const Engine::Input& device, Engine::CancellationToken ct, Controls controls = {});
    ~KeyboardShortcuts();
    KeyboardShortcuts(const KeyboardShortcuts&) = delete;
    KeyboardShortcuts& operator=(const KeyboardShortcuts&) = delete;

    Engine::Event<> RestartPressed;
    Engine::Event<> QuitPressed;
    Engine::Event<> UndoPressed;
    Engine::Event<> HintPressed;
    // A gamepad's South button: the shown panel's primary button is to be pressed.
    Engine::Event<> ConfirmPressed;
    // F1: the developer window (opened only where the developer tools are on).
    Engine::Event<> DebugWindowPressed;

private:
    Engine::Task<> PollLoop();

    const Engine::Input& _device;
    Controls _controls;
    GamepadSwipes _gamepad;
    Engine::CancellationSource _lifetime;
};

}  // namespace GameInput
