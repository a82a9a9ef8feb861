#pragma once
// The pooled state of one tween or sequence, owned by a TweenWorld and addressed by Tween handles
// through an index and a generation. Internal to the tween library.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"

namespace Engine {

class Transform;

namespace detail {

inline constexpr uint32_t kNoRecord = UINT32_MAX;
// Ids pack a generation (never 0) above the index, so 0 is no tween.
inline constexpr uint64_t kNoTween = 0;

// What a tween writes to.
enum class TweenKind : uint8_t {
    Float,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
    Sequence,
};

template <typename T>
struct Accessor {
    std::function<T()> get;  // empty for a tween with a set start that needs no reading
    std::function<void(T)> set;
};

using ValueAccess = std::variant<std::monostate, Accessor<float>, Accessor<Vector2>, Accessor<Vector3>,
                                 Accessor<Vector4>, Accessor<Color>>;

// One entry of a sequence's timeline: a nested tween or a callback (an empty one marks a time).
struct SequenceItem {
    double start = 0;
    double duration = 0;        // a nested tween's delay and all its loops; 0 for a callback
    uint64_t child = kNoTween;  // the id of a nested tween; kNoTween for a callback
    std::function<void()> callback;
};

// A task waiting for the tween's end, and the registration that kills the tween when its token fires.
struct TweenAwaiter {
    TaskCompletionSource<void> source;
    CancellationRegistration registration;
};

struct TweenRecord {
    // Identity and ownership.
    uint32_t generation = 1;
    bool inUse = false;
    bool alive = false;  // false from the moment it is killed, before its slot is released
    bool sequenceSlot = false;
    TweenKind kind = TweenKind::Float;
    uint32_t parent = kNoRecord;  // the sequence that owns it

    // Options.
    float delay = 0;
    double duration = 0;  // one loop
    int loops = 1;        // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::Default;
    float overshoot = Easing::DefaultOvershoot;  // or the Elastic amplitude
    float period = 0;
    bool useCurve = false;
    AnimationCurve curve;  // kept across reuse so its storage is too
    bool relative = false;
    bool blendable = false;
    bool unscaled = false;
    bool paused = false;
    const void* target = nullptr;

    // Playback. time runs from 0 (the start of the delay); a root advances it in Tick, a nested tween
    // gets it from its sequence.
    double time = 0;
    int64_t increment = 0;  // loops of incremental ancestors that offset the values
    bool started = false;   // delay over, start values taken
    bool complete = false;  // at its end
    int64_t loop = 0;
    double position = 0;  // in the current loop

    // Values, as up to four floats (x, y, z, w or r, g, b, a; Euler degrees for rotations).
    ValueAccess access;
    Transform* transform = nullptr;
    RotateMode rotateMode = RotateMode::Shortest;
    bool hasFrom = false;
    Vector4 from;
    Vector4 to;
    Vector4 startValue;
    Vector4 change;
    Vector4 applied;  // what a blendable tween has added so far
    Quaternion startRotation;
    Vector3 axis;
    float angle = 0;  // degrees, shortest way from startRotation
    float appliedSteps = 0;

    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    CancellationRegistration link;        // SetLink
    CancellationRegistration targetLink;  // the destroy token of the transform's object
    std::vector<TweenAwaiter> awaiters;

    // Sequence timeline.
    std::vector<SequenceItem> items;  // sorted by start time, insertion order among equal times
    double lastAppendStart = 0;
    double easedTime = 0;   // where the last pass over the timeline ended, in loop time
    bool freshLoop = true;  // the next pass includes its first instant
};

}  // namespace detail
}  // namespace Engine
