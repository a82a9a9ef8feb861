#pragma once
// Plays a Script against the running game, one step per frame from the frame loop's input phase.
// Input commands go through Engine::ScriptedInput into the Input the window feeds, so a scripted swipe
// is a real pointer drag that the game's swipe detection has to recognise; the next command starts
// when the previous one has ended. A screenshot keeps the frame presented after the commands before
// it and writes it on the following frame; without a window it prints an error line and the script
// goes on. `quit` asks the platform to quit.
//
// UI commands read the UI system's last layout: tap-ui presses and releases at the centre of the
// visible element, wait-ui waits (in real time) until it is visible, ui-tree writes every visible
// element as JSON. A tap-ui on an element that is not there, or a wait-ui that runs out of time, ends
// the script: an error line is written, the run quits and Failed() is true (exit status 3).

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FrameTime.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/IPlatform.h"
#include "engine/ui/UISystem.h"

#include "Script.h"

namespace App {

class ScriptPlayer {
public:
    // A swipe presses at the screen's centre and drags this far in three frames: beyond the swipe
    // detection's early threshold (50 pixels) after two, with too little left to count twice.
    static constexpr float kSwipePixels = 90.0f;
    static constexpr int kSwipeFrames = 3;

    // `window` is the windowed platform when there is one (null: headless). Error lines go to `errors`.
    // Everything must outlive the player.
    ScriptPlayer(Script script, Engine::Input& input, Engine::IPlatform& platform,
                 Engine::GlfwPlatform* window, std::ostream& errors);
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Whether the window keeps every frame anyway (for a screenshot at exit); a script screenshot then
    // leaves frame keeping on.
    void SetKeepFrames(bool keep) { _keepFrames = keep; }

    // Call once per frame in the input phase, after the Input's frame has begun.
    void Update(const Engine::FrameTime& time);
    // Every command has been played to its end.
    bool Finished() const;
    // The UI the UI commands look at; without one they fail.
    void SetUI(Engine::UI::UISystem* ui) { _ui = ui; }
    // The board on screen as JSON (the `board` command); without one the command writes nothing.
    void SetBoard(std::function<std::string()> boardJson) { _boardJson = std::move(boardJson); }
    // A UI command failed and ended the script.
    bool Failed() const { return _failed; }
    static constexpr int kFailedStatus = 3;

    // The visible UI as JSON: {"screen": [w, h], "elements": [{"path", "rect": [x, y, w, h] (window
    // pixels from the top left), "interactable"}]}.
    static std::string UITreeJson(const Engine::UI::UISystem& ui);

private:
    // Starts the next command; false when it has to wait for a later frame.
    bool Start(const ScriptCommand& command);
    void WriteScreenshot();
    // Writes the error line, quits and marks the run failed.
    void Fail(const ScriptCommand& command, const std::string& message);
    // Advances a running wait-ui; true once it has ended (seen or failed).
    bool UpdateWaitUI(const Engine::FrameTime& time);

    Script _script;
    Engine::ScriptedInput _scripted;
    Engine::IPlatform& _platform;
    Engine::GlfwPlatform* _window;
    std::function<std::string()> _boardJson;
    std::ostream& _errors;
    std::size_t _next = 0;
    std::optional<ScriptCommand> _pendingShot;  // waiting for its frame to be presented
    bool _keepFrames = false;
    Engine::UI::UISystem* _ui = nullptr;
    std::optional<ScriptCommand> _waitUI;
    double _waitedSeconds = 0;
    bool _failed = false;
};

}  // namespace App
