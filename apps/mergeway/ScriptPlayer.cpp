#include "ScriptPlayer.h"

#include <exception>
#include <utility>

namespace App {

ScriptPlayer::ScriptPlayer(Script script, Engine::Input& input, Engine::IPlatform& platform,
                           Engine::GlfwPlatform* window, std::ostream& errors)
    : _script(std::move(script)), _scripted(input), _platform(platform), _window(window), _errors(errors) {}

bool ScriptPlayer::Finished() const {
    return _next >= _script.Commands().size() && !_pendingShot && _scripted.IsIdle();
}

void ScriptPlayer::Update(const Engine::FrameTime& time) {
    if (_pendingShot)
        WriteScreenshot();
    while (_scripted.IsIdle() && !_pendingShot && _next < _script.Commands().size()) {
        if (!Start(_script.Commands()[_next++]))
            break;
    }
    _scripted.Update(time);
}

bool ScriptPlayer::Start(const ScriptCommand& command) {
    const Engine::Vector2Int size = _platform.ScreenSize();
    const Engine::Vector2 centre(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
    switch (command.kind) {
        case ScriptCommand::Kind::Wait:
            _scripted.WaitFor(command.seconds);
            return true;
        case ScriptCommand::Kind::Swipe: {
            // Screen space counts y upwards, as the directions do.
            const Engine::Vector2 to(centre.x + static_cast<float>(command.direction.x) * kSwipePixels,
                                     centre.y + static_cast<float>(command.direction.y) * kSwipePixels);
            _scripted.Drag(centre, to, kSwipeFrames);
            return true;
        }
        case ScriptCommand::Kind::Tap:
            _scripted.Tap({command.position.x, static_cast<float>(size.y) - command.position.y});
            return true;
        case ScriptCommand::Kind::Key:
            _scripted.PressKey(command.key);
            return true;
        case ScriptCommand::Kind::Screenshot:
            if (_window == nullptr) {
                _errors << "mergeway: script line " << command.line << ": screenshot " << command.path
                        << ": there is no window to take it from (headless run); skipped\n";
                return true;
            }
            // This frame is kept when it is presented and written on the next one.
            _window->SetKeepLastFrame(true);
            _pendingShot = command;
            return false;
        case ScriptCommand::Kind::Quit:
            _platform.RequestQuit();
            _next = _script.Commands().size();
            return false;
    }
    return true;
}

void ScriptPlayer::WriteScreenshot() {
    const ScriptCommand command = *std::exchange(_pendingShot, std::nullopt);
    try {
        _window->SavePng(command.path);
    } catch (const std::exception& error) {
        _errors << "mergeway: script line " << command.line << ": screenshot " << command.path << ": "
                << error.what() << "\n";
    }
    _window->SetKeepLastFrame(_keepFrames);
}

}  // namespace App
