/*
 * Plays a parsed script, one Update per frame, by turning its commands into scripted input, files
 * and quit requests. Update first finishes what an earlier frame left open, a screenshot to write
 * or a UI element to wait for, then starts commands in order until one needs more frames, and last
 * moves the scripted input on. A UI command that fails ends the script and asks the platform to
 * quit, while a file that cannot be opened costs an error line.
 */
#include "ScriptPlayer.h"

#include <exception>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {

ScriptPlayer::ScriptPlayer(Script script, Engine::Input& input, Engine::IPlatform& platform,
                           Engine::GlfwPlatform* window, std::ostream& errors)
    : _script(std::move(script)), _scripted(input), _platform(platform), _window(window), _errors(errors) {}

// Running out of commands is not enough: when a screenshot comes last, _next is at the end but the
// picture is written in the following Update.
bool ScriptPlayer::Finished() const {
    return _next >= _script.Commands().size() && !_pendingShot && !_waitUI && _scripted.IsIdle();
}

std::string ScriptPlayer::UITreeJson(const Engine::UI::UISystem& ui) {
    nlohmann::json elements = nlohmann::json::array();
    for (const Engine::UI::UISystem::Element& element : ui.VisibleElements()) {
        nlohmann::json entry = {
            {"path", element.path},
            {"rect", {element.window.x, element.window.y, element.window.width, element.window.height}},
            {"interactable", element.interactable}};
        // What a player reads there, in the locale being played.
        if (const std::shared_ptr<Engine::GameObject> object = ui.FindVisible(element.path)) {
            if (const auto* label = object->FindComponent<Engine::UI::Text>())
                entry["text"] = label->GetText();
        }
        elements.push_back(std::move(entry));
    }
    nlohmann::json tree = {{"screen", {ui.ScreenSize().x, ui.ScreenSize().y}}, {"elements", elements}};
    return tree.dump(2) + "\n";
}

// command may refer into _waitUI, as it does when UpdateWaitUI calls, so its line is read before
// the reset destroys it.
void ScriptPlayer::Fail(const ScriptCommand& command, const std::string& message) {
    _errors << "mergeway: script line " << command.line << ": " << message << "\n";
    _failed = true;
    _next = _script.Commands().size();
    _waitUI.reset();
    _platform.RequestQuit();
}

// True means the wait is over, whether the element was found or the time ran out. _waitUI must be
// set.
bool ScriptPlayer::UpdateWaitUI(const Engine::FrameTime& time) {
    const ScriptCommand& command = *_waitUI;
    if (_ui != nullptr && _ui->FindVisible(command.path)) {
        _waitUI.reset();
        return true;
    }
    _waitedSeconds += time.unscaledDeltaTime;
    // A total of exactly the limit is still in time: with 5 seconds, a sum of 5.0 waits on and 5.5
    // fails.
    if (_waitedSeconds > command.seconds) {
        Fail(command, "wait-ui " + command.path + ": no visible UI element there after " +
                          std::to_string(command.seconds) + " s");
        return true;
    }
    return false;
}

void ScriptPlayer::Update(const Engine::FrameTime& time) {
    if (_pendingShot)
        WriteScreenshot();
    if (_waitUI && !UpdateWaitUI(time)) {
        _scripted.Update(time);
        return;
    }
    // _next moves on before Start runs, so the end position set by Quit or Fail stands. Commands
    // that need no frames, such as ui-tree followed by board, run in one pass.
    while (_scripted.IsIdle() && !_pendingShot && !_waitUI && !_failed && _next < _script.Commands().size()) {
        if (!Start(_script.Commands()[_next++]))
            break;
    }
    _scripted.Update(time);
}

// The result tells Update's loop whether the next command may start in the same frame.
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
            // Flips y from the script's top-left origin to the screen's upward count: on a screen
            // 1280 high, y 100 becomes 1180.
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
            // Returning false holds back the commands after it, so none of them can alter the
            // frame being captured.
            _pendingShot = command;
            return false;
        case ScriptCommand::Kind::TapUI: {
            std::shared_ptr<Engine::GameObject> element =
                _ui != nullptr ? _ui->FindVisible(command.path) : nullptr;
            if (!element) {
                Fail(command, "tap-ui " + command.path + ": no visible UI element there");
                return false;
            }
            _scripted.Tap(element->FindComponent<Engine::UI::RectTransform>()->ScreenBounds().Center());
            return true;
        }
        case ScriptCommand::Kind::WaitUI:
            // UpdateWaitUI reads the command from _waitUI, so it is set before that call.
            _waitUI = command;
            _waitedSeconds = 0;
            // Already visible: go straight on.
            return UpdateWaitUI(Engine::FrameTime{});
        case ScriptCommand::Kind::UITree: {
            std::ofstream out(command.path);
            if (_ui != nullptr)
                out << UITreeJson(*_ui);
            // A missing UI is reported the same way as a file that cannot be opened; neither marks
            // the script as failed, and the next command follows.
            if (!out || _ui == nullptr)
                _errors << "mergeway: script line " << command.line << ": ui-tree " << command.path
                        << ": cannot be written\n";
            return true;
        }
        case ScriptCommand::Kind::Board: {
            std::ofstream out(command.path);
            if (_boardJson)
                out << _boardJson() << "\n";
            if (!out || !_boardJson)
                _errors << "mergeway: script line " << command.line << ": board " << command.path
                        << ": cannot be written\n";
            return true;
        }
        case ScriptCommand::Kind::Quit:
            _platform.RequestQuit();
            _next = _script.Commands().size();
            return false;
    }
    return true;
}

void ScriptPlayer::WriteScreenshot() {
    // Emptied before the save, so a save that throws is not tried again next frame. _window is not
    // null here, as Start checks it before setting a pending shot.
    const ScriptCommand command = *std::exchange(_pendingShot, std::nullopt);
    try {
        _window->SavePng(command.path);
    } catch (const std::exception& error) {
        _errors << "mergeway: script line " << command.line << ": screenshot " << command.path << ": "
                << error.what() << "\n";
    }
    // Goes back to the setting kept in _keepFrames; a plain false would turn frame keeping off for
    // a run that wants it.
    _window->SetKeepLastFrame(_keepFrames);
}

}  // namespace App
