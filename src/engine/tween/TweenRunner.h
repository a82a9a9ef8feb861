#pragma once
// Plays every tween and sequence of the game. The composition root owns one runner, registers
// Tick with the frame loop's update phase and installs it as TweenRunner::Current(), so game code
// starts tweens with TweenRunner::Current().Move(...) without carrying the runner around.
//
// Tick(deltaTime, unscaledDeltaTime) advances each tween by game time (or real time, for tweens set
// to SetUpdate(true)), in the order they were created. A tween created during a Tick (from a callback)
// first moves in the next one. Callbacks may create, kill or complete any tween, themselves included.
// An exception from a callback leaves Tick and reaches its caller.
//
// Capacity: after Reserve(tweens, sequences), creating and ending tweens and sequences within those
// numbers does not allocate, with two exceptions outside the runner's control: a std::function whose
// capture does not fit its small buffer (more than two pointers' worth, or not trivially copyable)
// allocates when it is made, and linking to a token (SetLink, a transform's destroy token, ToTask)
// may grow that token's callback list.
//
// Destroying the runner kills what is still playing (OnKill runs, awaiting tasks are cancelled).

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Transform;

namespace detail {
class TweenWorld;
}

class TweenRunner {
public:
    // Installs a runner as TweenRunner::Current() for the lifetime of this object. Installs nest; each
    // removes only its own entry, whatever the order in which they end.
    class [[nodiscard]] ScopedCurrent {
    public:
        explicit ScopedCurrent(TweenRunner& runner);
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;
        ~ScopedCurrent();

    private:
        TweenRunner* _runner;
    };

    TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner();

    // The innermost installed runner; std::logic_error naming the fix when none is installed.
    static TweenRunner& Current();
    static bool HasCurrent();

    // Room for this many tweens and sequences at once (grows on demand beyond it).
    void Reserve(size_t tweens, size_t sequences);
    size_t TweenCapacity() const;
    size_t SequenceCapacity() const;

    void Tick(float deltaTime, float unscaledDeltaTime);

    // Reduced motion: while on, every tween's easing plays without overshoot (Easing::WithoutOvershoot,
    // OutBack as OutCubic), the ones already playing from their next step. Curves play as they are.
    void SetPlainEasing(bool plain);
    bool PlainEasing() const;

    // A value tween through a getter (read at the start) and a setter.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
             float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
             float duration);
    Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // A value tween from a given start; the setter is all it needs.
    Tween FromTo(std::function<void(float)> setter, float start, float end, float duration);
    Tween FromTo(std::function<void(Vector2)> setter, Vector2 start, Vector2 end, float duration);
    Tween FromTo(std::function<void(Vector3)> setter, Vector3 start, Vector3 end, float duration);
    Tween FromTo(std::function<void(Vector4)> setter, Vector4 start, Vector4 end, float duration);
    Tween FromTo(std::function<void(Color)> setter, Color start, Color end, float duration);

    // Transform tweens, from the transform's value when they start. Each targets the transform (see
    // KillTweensOf) and ends when the transform's object is destroyed, without touching it again.
    Tween Move(Transform& transform, Vector3 end, float duration);
    Tween LocalMove(Transform& transform, Vector3 end, float duration);
    Tween Scale(Transform& transform, Vector3 end, float duration);
    Tween Scale(Transform& transform, float end, float duration);
    // To Euler angles in degrees (composed as Quaternion::Euler does).
    Tween Rotate(Transform& transform, Vector3 endAngles, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& transform, Vector3 endAngles, float duration,
                      RotateMode mode = RotateMode::Shortest);

    Sequence NewSequence();

    // Ends every tween whose target is target (nested ones leave their sequences); returns how many.
    size_t KillTweensOf(const void* target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens and sequences playing on their own (nested tweens not counted).
    size_t ActiveCount() const;

private:
    std::shared_ptr<detail::TweenWorld> _world;
};

}  // namespace Engine
