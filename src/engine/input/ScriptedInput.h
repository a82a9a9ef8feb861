#pragma once
// A scripted source of pointer and key events for tests, demos and `--script` runs. Actions are queued
// and played one after the other, each starting on the frame after the previous one ended, by feeding
// the same Input a platform feeds: a scripted drag reaches the game as a real pointer drag, through the
// same swipe detection a finger or a mouse goes through.
//
// Call Update() once per frame in the input phase, after input.BeginFrame():
//   loop.SetInputHook([&](const Engine::FrameTime& time) {
//       input.BeginFrame();
//       script.Update(time);
//   });
//
// Positions are in the Input's screen space (pixels, origin bottom left, y up).

#include <cstdint>
#include <deque>

#include "engine/core/Vector.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameTime.h"

namespace Engine {

class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : _input(input) {}
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Pressed at `from` on its first frame, then moved in equal steps to reach `to` after `frames` more
    // frames, and released at `to` on the frame after that (frames + 2 frames in all). frames >= 1,
    // std::invalid_argument otherwise.
    void Drag(Vector2 from, Vector2 to, int frames);
    // As Drag, but the pointer reaches `to` once `seconds` of real time (unscaled) have passed since the
    // press; each frame in between it stands where the elapsed time puts it. seconds >= 0 and finite.
    void DragFor(Vector2 from, Vector2 to, double seconds);
    // Pressed on one frame and released on the next, at the same position.
    void Tap(Vector2 position);
    // Down on one frame and up on the next.
    void PressKey(Key key);
    // Feeds nothing for `frames` frames (>= 0).
    void Wait(int frames);
    // Feeds nothing until `seconds` of real time (>= 0, finite) have passed; at least one frame.
    void WaitFor(double seconds);

    // No action queued or playing.
    bool IsIdle() const { return _actions.empty(); }

    // Plays this frame's part of the current action (starting the next queued one if none plays).
    void Update(const FrameTime& time);

private:
    enum class Kind { Drag, Tap, Key, Wait };
    struct Action {
        Kind kind = Kind::Wait;
        Vector2 from;         // drags and taps
        Vector2 to;           // drags only
        int frames = 0;       // frame-counted drags and waits
        double seconds = -1;  // time-based drags and waits; negative when counted in frames
        Key key = Key::Space;
    };

    // Feeds one frame of the front action; returns whether that action has ended.
    bool Play(const Action& action);

    Input& _input;
    std::deque<Action> _actions;  // front = playing
    int64_t _tick = 0;            // frames the front action has played
    bool _reachedEnd = false;     // the front drag stood at its end on the last frame
    // Real seconds since the front action's first frame. A double: a float stops growing near 2^19 s
    // at 60 frames a second, and a long wait would never end.
    double _elapsed = 0;
};

}  // namespace Engine
