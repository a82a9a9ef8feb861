#pragma once
// FrameLoop runs one frame at a time for a platform (windowed or headless) and owns the clocks and
// the task scheduler; while it lives its scheduler is Scheduler::Current(), so tasks can wait on it.
//
// RunFrame(realDelta), in order:
//   1. input: the input hook polls the platform's devices;
//   2. update: tasks whose wait is over resume, then the update steps run in registration order
//      (the tween runner, the scene's component updates);
//   3. render: the render hook, which may find that nothing it would draw has changed since the last
//      frame it drew and call SkipPresent() (draw on demand: the platform then neither draws nor swaps);
//   4. end of frame: end-of-frame waits resume, then the end-of-frame steps run.
// An exception from a hook or a step is passed to the unobserved-error handler and the frame goes on.
// Steps added during a frame first run in the next one; a step removed during a frame no longer runs.
// Destroying the loop frees the frames of detached tasks still waiting on it.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "engine/platform/FrameTime.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {

class FrameLoop {
public:
    using Step = std::function<void(const FrameTime&)>;

    FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    ~FrameLoop();

    // Runs one frame after realDeltaSeconds of real time (negative or non-finite: std::invalid_argument).
    // Not reentrant: calling it from inside a frame throws std::logic_error.
    void RunFrame(float realDeltaSeconds);

    SubscriptionHandle AddUpdateStep(Step step);
    bool RemoveUpdateStep(SubscriptionHandle handle);
    SubscriptionHandle AddEndOfFrameStep(Step step);
    bool RemoveEndOfFrameStep(SubscriptionHandle handle);
    // One hook each; an empty function clears it.
    void SetInputHook(Step hook) { _inputHook = std::move(hook); }
    void SetRenderHook(Step hook) { _renderHook = std::move(hook); }

    // Draw on demand. The render hook calls SkipPresent() when this frame would draw the same picture as
    // the last one drawn; FrameDrawn() then tells the platform to present nothing. RequestRedraw() asks
    // the next render hook to draw whatever it finds (a screenshot, a window uncovered, a tool drawing
    // over the frame); the hook takes the request with TakeRedrawRequest().
    void SkipPresent() { _frameDrawn = false; }
    bool FrameDrawn() const { return _frameDrawn; }
    // Frames whose render hook drew (a frame loop without a render hook draws none).
    int64_t FramesDrawn() const { return _framesDrawn; }
    void RequestRedraw() { _redrawRequested = true; }
    bool TakeRedrawRequest() { return std::exchange(_redrawRequested, false); }

    // 1 is normal speed, 0 pauses game time (real time goes on). Negative or non-finite values are
    // rejected with std::invalid_argument. Takes effect from the next frame.
    void SetTimeScale(float scale);
    float TimeScale() const { return _timeScale; }

    // Frames per second the platform is asked to keep; -1 for the platform's default. Other values below
    // 1 are rejected with std::invalid_argument. The headless platform ignores it.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return _targetFrameRate; }

    // The clocks of the frame running now, or of the last one between frames.
    const FrameTime& Time() const { return _time; }
    bool IsInFrame() const { return _inFrame; }

    Scheduler& TaskScheduler() { return _scheduler; }
    const Scheduler& TaskScheduler() const { return _scheduler; }

private:
    static void RunGuarded(const Step& step, const FrameTime& time) noexcept;

    FrameTime _time;
    float _timeScale = 1;
    int _targetFrameRate = -1;
    bool _inFrame = false;
    bool _frameDrawn = false;
    bool _redrawRequested = false;
    int64_t _framesDrawn = 0;

    Event<const FrameTime&> _updateSteps;
    Event<const FrameTime&> _endOfFrameSteps;
    Step _inputHook;
    Step _renderHook;

    // Declared last: shut down first, while the steps and hooks above still exist.
    Scheduler _scheduler;
    Scheduler::ScopedCurrent _current{_scheduler};
};

}  // namespace Engine
