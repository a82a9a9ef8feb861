/*
 * Plays a queue of pointer and key actions into an Input, one step per frame. The queueing methods
 * check their arguments and append an Action; Update keeps the frame count and clock of the front
 * action, and Play feeds the events for that moment and says whether the action is over. The sign
 * of an action's seconds selects its timing: negative means counted in frames, otherwise measured
 * in real time.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

// An infinite or NaN duration would never be reached and would block the queue, and a negative one
// would be taken for a frame-counted action.
void RequireSeconds(double seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(std::string(what) + ": seconds must be finite and not negative");
}

}  // namespace

void ScriptedInput::Drag(Vector2 from, Vector2 to, int frames) {
    if (frames < 1)
        throw std::invalid_argument("ScriptedInput::Drag: frames must be at least 1");
    Action action;
    action.kind = Kind::Drag;
    action.from = from;
    action.to = to;
    action.frames = frames;
    _actions.push_back(action);
}

void ScriptedInput::DragFor(Vector2 from, Vector2 to, double seconds) {
    RequireSeconds(seconds, "ScriptedInput::DragFor");
    Action action;
    action.kind = Kind::Drag;
    action.from = from;
    action.to = to;
    action.seconds = seconds;
    _actions.push_back(action);
}

void ScriptedInput::Tap(Vector2 position) {
    Action action;
    action.kind = Kind::Tap;
    action.from = position;
    _actions.push_back(action);
}

void ScriptedInput::PressKey(Key key) {
    Action action;
    action.kind = Kind::Key;
    action.key = key;
    _actions.push_back(action);
}

void ScriptedInput::Wait(int frames) {
    if (frames < 0)
        throw std::invalid_argument("ScriptedInput::Wait: frames must not be negative");
    // A queued wait takes up at least one frame, so a wait of zero frames must not enter the
    // queue.
    if (frames == 0)
        return;
    Action action;
    action.kind = Kind::Wait;
    action.frames = frames;
    _actions.push_back(action);
}

void ScriptedInput::WaitFor(double seconds) {
    RequireSeconds(seconds, "ScriptedInput::WaitFor");
    Action action;
    action.kind = Kind::Wait;
    action.seconds = seconds;
    _actions.push_back(action);
}

void ScriptedInput::Update(const FrameTime& time) {
    if (_actions.empty())
        return;
    // The delta passed on an action's first frame belongs to the time before it began, so counting
    // starts with the second frame.
    if (_tick > 0)
        _elapsed += time.unscaledDeltaTime;
    if (Play(_actions.front())) {
        _actions.pop_front();
        _tick = 0;
        _elapsed = 0;
        _reachedEnd = false;
        return;
    }
    ++_tick;
}

bool ScriptedInput::Play(const Action& action) {
    switch (action.kind) {
        case Kind::Drag: {
            if (_tick == 0) {
                _input.FeedPointer(action.from, true);
                return false;
            }
            // The release gets a frame of its own after the pointer has stood at the end. With
            // frames = 2 the ticks run: 0 press, 1 halfway, 2 at the end, 3 release.
            if (_reachedEnd) {
                _input.FeedPointer(action.to, false);
                return true;
            }
            // Stays 1 for a drag of zero seconds, which avoids dividing by zero and reaches the
            // end on the second frame.
            float progress = 1;
            if (action.seconds < 0)
                progress = static_cast<float>(_tick) / static_cast<float>(action.frames);
            else if (action.seconds > 0)
                progress = static_cast<float>(_elapsed / action.seconds);
            _reachedEnd = progress >= 1;
            _input.FeedPointer(_reachedEnd ? action.to : Vector2::Lerp(action.from, action.to, progress),
                               true);
            return false;
        }
        case Kind::Tap:
            _input.FeedPointer(action.from, _tick == 0);
            return _tick > 0;
        case Kind::Key:
            _input.FeedKey(action.key, _tick == 0);
            return _tick > 0;
        case Kind::Wait:
            // The current frame counts too, so Wait(1) ends on the frame it starts.
            if (action.seconds < 0)
                return _tick + 1 >= action.frames;
            return _elapsed >= action.seconds;
    }
    return true;
}

}  // namespace Engine
