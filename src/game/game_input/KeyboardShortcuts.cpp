#include "game/game_input/KeyboardShortcuts.h"

#include "engine/tasks/Awaitables.h"

namespace GameInput {

KeyboardShortcuts::KeyboardShortcuts(const Engine::Input& device, Engine::CancellationToken ct)
    : _device(device), _lifetime(Engine::CancellationSource::CreateLinked(ct)) {
    PollLoop().SetName("KeyboardShortcuts.PollLoop").Forget();
}

KeyboardShortcuts::~KeyboardShortcuts() {
    _lifetime.Cancel();
}

Engine::Task<> KeyboardShortcuts::PollLoop() {
    const Engine::CancellationToken ct = _lifetime.Token();
    while (true) {
        co_await Engine::NextFrame(ct);
        if (_device.KeyDown(Engine::Key::R))
            RestartPressed.Raise();
        if (_device.KeyDown(Engine::Key::Z) || _device.KeyDown(Engine::Key::Backspace))
            UndoPressed.Raise();
        if (_device.KeyDown(Engine::Key::H))
            HintPressed.Raise();
        if (_device.KeyDown(Engine::Key::Escape))
            QuitPressed.Raise();
        if (_device.KeyDown(Engine::Key::F1))
            DebugWindowPressed.Raise();
    }
}

}  // namespace GameInput
