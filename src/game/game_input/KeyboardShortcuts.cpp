/*
 * Turns key and gamepad presses into events from one detached coroutine, which the constructor
 * starts and the destructor stops through a linked cancellation source. Each frame it takes a
 * single gamepad step, then checks the requests one after another and raises those made.
 */
#include "game/game_input/KeyboardShortcuts.h"

#include <utility>

#include "engine/tasks/Awaitables.h"

namespace GameInput {

KeyboardShortcuts::KeyboardShortcuts(const Engine::Input& device, Engine::CancellationToken ct,
                                     Controls controls)
    : _device(device),
      _controls(std::move(controls)),
      _lifetime(Engine::CancellationSource::CreateLinked(ct)) {
    PollLoop().SetName("KeyboardShortcuts.PollLoop").Forget();
}

KeyboardShortcuts::~KeyboardShortcuts() {
    // PollLoop reads members of this object, so it has to be stopped before they are destroyed.
    _lifetime.Cancel();
}

Engine::Task<> KeyboardShortcuts::PollLoop() {
    const Engine::CancellationToken ct = _lifetime.Token();
    while (true) {
        co_await Engine::NextFrame(ct);
        // Step compares with the state it was given last, so it runs once per frame, before the
        // checks that share its result.
        const GamepadCommands pad = _gamepad.Step(_device.Gamepad());
        if (_controls.Pressed(_device, Action::Restart) || pad.restart)
            RestartPressed.Raise();
        if (_controls.Pressed(_device, Action::Quit))
            QuitPressed.Raise();
        if (_controls.Pressed(_device, Action::Undo))
            UndoPressed.Raise();
        if (_controls.Pressed(_device, Action::Hint))
            HintPressed.Raise();
        if (pad.confirm)
            ConfirmPressed.Raise();
        if (_device.KeyDown(Engine::Key::F1))
            DebugWindowPressed.Raise();
    }
}

}  // namespace GameInput
