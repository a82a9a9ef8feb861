#pragma once
// A handle to one tween (or, through Sequence, a sequence) that a TweenRunner plays. Tweens read as a
// chain of options set right after creation:
//
//     runner.Move(transform, target, 0.2f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
//
// Times are seconds. A tween starts on the runner's next Tick: the delay runs first, then the start
// value is read (unless a start was given) and the tween plays its loops. When it ends, by
// completing or by being killed, OnKill runs last and the tween is gone.
//
// Handles are small values and safe to keep after the tween has ended (or after the runner is gone):
// a handle to an ended tween answers IsActive() false and ignores every call. A default handle never
// refers to a tween.
//
// A tween appended to a Sequence belongs to it: it plays on the sequence's time, its delay and loops
// are fixed (changing them throws std::logic_error), and Pause/Play belong to the sequence
// (std::logic_error). Killing or completing it ends only it; the sequence keeps its timing.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"

namespace Engine {

class GameObject;

namespace detail {
class TweenWorld;
}

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // For the Back easings the overshoot, for the Elastic easings the amplitude (see Easing).
    Tween& SetEase(Ease ease, float parameter);
    // Elastic amplitude and period (see Easing).
    Tween& SetEase(Ease ease, float amplitude, float period);
    // A curve from time 0 to 1 that maps the tween's normalized time to its eased fraction.
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds before the tween starts (before its first loop only).
    Tween& SetDelay(float seconds);
    // count plays (1 by default; 0 reads as 1), or -1 to loop until killed.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value. Set before the tween starts.
    Tween& SetRelative(bool relative = true);
    // Blendable tweens add their change to whatever the target holds at each update instead of
    // setting it, so several of them on one target add up. Needs a readable target.
    Tween& SetBlendable(bool blendable = true);
    // Run on real time (Tick's unscaled delta) instead of game time.
    Tween& SetUpdate(bool unscaledTime);
    // The object the tween animates, for TweenRunner::KillTweensOf. Transform tweens set it to their
    // transform.
    Tween& SetTarget(const void* target);

    // Each callback replaces the previous one of its kind. OnUpdate runs after each update of the
    // value; OnComplete when the tween reaches its end (each time, for a tween nested in a looping
    // sequence); OnKill when the tween ends, completed or not.
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Kills the tween (without completing it) when the token fires; at once if it already has. A later
    // SetLink replaces this one.
    Tween& SetLink(const CancellationToken& token);
    // Links to the object's destroy token.
    Tween& SetLink(GameObject& object);

    // Ends the tween. With complete, it first jumps to its end and runs OnComplete, as Complete().
    void Kill(bool complete = false);
    // Jumps to the end (an endless tween to the end of its current loop), runs OnComplete and OnKill.
    void Complete();
    Tween& Pause();
    Tween& Play();

    bool IsActive() const;
    // Active and not paused (for a nested tween: its outermost sequence is not paused).
    bool IsPlaying() const;
    // Seconds played after the delay: in the current loop, or in all loops so far.
    float Elapsed(bool includeLoops = false) const;
    // One loop's length, or all loops' (infinity when endless), without the delay. For a sequence:
    // its timeline so far.
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;

    // A task that ends when the tween completes, or with OperationCanceledError when it is killed
    // without completing. The token firing kills the tween. On a handle to an ended tween the task is
    // already cancelled.
    Task<> ToTask(const CancellationToken& token = {});

protected:
    friend class Sequence;
    friend class TweenRunner;

    Tween(std::weak_ptr<detail::TweenWorld> world, uint64_t id) : _world(std::move(world)), _id(id) {}

    std::weak_ptr<detail::TweenWorld> _world;
    uint64_t _id = 0;
};

}  // namespace Engine
