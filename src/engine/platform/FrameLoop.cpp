/*
 * Turns a real-time delta into the clocks of one frame, gives them to the scheduler, and passes
 * one copy of them to the hooks and steps. The setters only check and store values that later
 * frames or the platform read. Hooks and steps run through RunGuarded, so their exceptions do not
 * cut the frame short.
 */
#include "engine/platform/FrameLoop.h"

#include <cmath>
#include <stdexcept>

#include "engine/tasks/Task.h"

namespace Engine {

FrameLoop::FrameLoop() = default;

FrameLoop::~FrameLoop() {
    // Free detached tasks while this loop is still the current one, so that code running in their
    // destructors finds it (and waits begun there end at once as cancelled).
    _scheduler.Shutdown();
}

// Being noexcept, it ends the process if reporting the error throws in turn.
void FrameLoop::RunGuarded(const Step& step, const FrameTime& time) noexcept {
    try {
        step(time);
    } catch (...) {
        ReportUnobservedError(std::current_exception());
    }
}

SubscriptionHandle FrameLoop::AddUpdateStep(Step step) {
    // An empty function is refused here, where the caller can see it, instead of failing in each
    // frame.
    if (!step)
        throw std::invalid_argument("AddUpdateStep needs a function");
    return _updateSteps.Subscribe(
        [step = std::move(step)](const FrameTime& time) { RunGuarded(step, time); });
}

bool FrameLoop::RemoveUpdateStep(SubscriptionHandle handle) {
    return _updateSteps.Unsubscribe(handle);
}

SubscriptionHandle FrameLoop::AddEndOfFrameStep(Step step) {
    if (!step)
        throw std::invalid_argument("AddEndOfFrameStep needs a function");
    return _endOfFrameSteps.Subscribe(
        [step = std::move(step)](const FrameTime& time) { RunGuarded(step, time); });
}

bool FrameLoop::RemoveEndOfFrameStep(SubscriptionHandle handle) {
    return _endOfFrameSteps.Unsubscribe(handle);
}

void FrameLoop::SetTimeScale(float scale) {
    // The finite test is what catches NaN, since NaN < 0 is false.
    if (!std::isfinite(scale) || scale < 0) {
        throw std::invalid_argument("the time scale must be a finite number of 0 or more");
    }
    _timeScale = scale;
}

void FrameLoop::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond != -1 && framesPerSecond < 1) {
        throw std::invalid_argument("the target frame rate is -1 (platform default) or at least 1");
    }
    _targetFrameRate = framesPerSecond;
}

void FrameLoop::RunFrame(float realDeltaSeconds) {
    if (_inFrame)
        throw std::logic_error("RunFrame was called from inside a frame");
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) {
        throw std::invalid_argument("a frame's real time must be a finite number of seconds, 0 or more");
    }
    if (_scheduler.IsShutDown())
        throw std::logic_error("RunFrame on a loop that has shut down");
    // Set only after the checks, so a nested call that throws leaves the outer frame's flag alone.
    // The guard clears it however the frame ends.
    _inFrame = true;
    struct FrameGuard {
        bool& inFrame;
        ~FrameGuard() { inFrame = false; }
    } guard{_inFrame};

    _time.unscaledDeltaTime = realDeltaSeconds;
    // Only game time is scaled: 0.02 s at scale 0.5 adds 0.01 to time and 0.02 to
    // realtimeSinceStartup.
    _time.deltaTime = realDeltaSeconds * _timeScale;
    _time.time += _time.deltaTime;
    _time.realtimeSinceStartup += realDeltaSeconds;
    ++_time.frameCount;
    _scheduler.BeginFrame(_time.frameCount, _time.time, _time.realtimeSinceStartup);

    // The hooks and steps may change the loop (time scale, steps); each reads the clocks of this frame.
    const FrameTime time = _time;
    if (_inputHook)
        RunGuarded(_inputHook, time);
    _scheduler.RunUpdatePhase();
    _updateSteps.Raise(time);
    // Assumed drawn before the hook runs, so that SkipPresent can clear it from inside. A hook
    // that throws without calling SkipPresent still counts as having drawn.
    _frameDrawn = static_cast<bool>(_renderHook);
    if (_renderHook)
        RunGuarded(_renderHook, time);
    if (_frameDrawn)
        ++_framesDrawn;
    _scheduler.RunEndOfFramePhase();
    _endOfFrameSteps.Raise(time);
}

}  // namespace Engine
