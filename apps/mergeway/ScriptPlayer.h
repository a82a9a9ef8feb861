#pragma once
// Plays a Script against the running game, one step per frame from the frame loop's input phase.
// Input commands go through Engine::ScriptedInput into the Input the window feeds, so a scripted swipe
// is a real pointer drag that the game's swipe detection has to recognise; the next command starts
// when the previous one has ended. A screenshot keeps the frame presented after the commands before
// it and writes it on the following frame; without a window it prints an error line and the script
// goes on. `quit` asks the platform to quit.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FrameTime.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/IPlatform.h"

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

private:
    // Starts the next command; false when it has to wait for a later frame.
    bool Start(const ScriptCommand& command);
    void WriteScreenshot();

    Script _script;
    Engine::ScriptedInput _scripted;
    Engine::IPlatform& _platform;
    Engine::GlfwPlatform* _window;
    std::ostream& _errors;
    std::size_t _next = 0;
    std::optional<ScriptCommand> _pendingShot;  // waiting for its frame to be presented
    bool _keepFrames = false;
};

}  // namespace App
