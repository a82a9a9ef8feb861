#pragma once
// The engine room of a TweenRunner: the pool of tween records, the list of tweens that play on their
// own, and the playback of tweens and sequence timelines. Handles reach it through a weak reference,
// so they outlive it safely. Internal to the tween library.
//
// Safety while callbacks run: a killed record stays in place (alive = false) until no playback or
// callback is in progress, and only then returns to the pool; every step that follows a callback
// checks that its record is still the one it was. Records live in a deque, so creating tweens from a
// callback never moves the record being played.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/detail/TweenRecord.h"

namespace Engine {

class Transform;

namespace detail {

class TweenWorld {
public:
    enum class Placement { Append, Join, Insert };

    TweenWorld() = default;
    TweenWorld(const TweenWorld&) = delete;
    TweenWorld& operator=(const TweenWorld&) = delete;
    ~TweenWorld();

    void Reserve(size_t tweens, size_t sequences);
    size_t TweenCapacity() const { return _tweenSlots; }
    size_t SequenceCapacity() const { return _sequenceSlots; }

    // Each returns the new record's id; the record plays from the next Tick.
    template <typename T>
    uint64_t CreateValue(Accessor<T> access, bool hasFrom, T from, T to, float duration);
    uint64_t CreateTransform(TweenKind kind, Transform& transform, Vector3 to, float duration,
                             RotateMode mode);
    uint64_t CreateSequence();

    void Tick(float deltaTime, float unscaledDeltaTime);

    void SetPlainEasing(bool plain) { _plainEasing = plain; }
    bool PlainEasing() const { return _plainEasing; }

    // The record of a live tween, or null for an ended one (or a foreign id).
    TweenRecord* FindAlive(uint64_t id);
    const TweenRecord* FindAlive(uint64_t id) const;
    // std::logic_error when the record is nested in a sequence (what names the operation).
    static void RequireRoot(const TweenRecord& record, const char* what);
    // Whether the tween can read its target's current value (blendable tweens must).
    static bool IsReadable(const TweenRecord& record);

    void Kill(uint64_t id, bool complete);
    void Complete(uint64_t id);
    void SetLink(uint64_t id, const CancellationToken& token);
    Task<> ToTask(uint64_t id, const CancellationToken& token);
    bool IsPlaying(uint64_t id) const;

    void AddTween(uint64_t sequence, Placement placement, double at, uint64_t child);
    void AddCallback(uint64_t sequence, Placement placement, double at, std::function<void()> callback);
    void AddInterval(uint64_t sequence, double seconds, bool prepend);

    size_t KillTweensOf(const void* target, bool complete);
    void KillAll(bool complete);
    // Tweens playing on their own (sequences count once, their nested tweens not).
    size_t ActiveCount() const;

private:
    bool _plainEasing = false;

    // Holds off releasing killed records while playback or a callback is in progress.
    class Busy {
    public:
        explicit Busy(TweenWorld& world) : _world(world) { ++_world._busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        ~Busy() {
            if (--_world._busy == 0)
                _world.ReleasePending();
        }

    private:
        TweenWorld& _world;
    };

    static uint64_t MakeId(uint32_t index, uint32_t generation) {
        return (static_cast<uint64_t>(generation) << 32) | index;
    }
    static uint32_t IndexOf(uint64_t id) { return static_cast<uint32_t>(id); }
    bool IsAlive(uint32_t index, uint32_t generation) const {
        const TweenRecord& record = _records[index];
        return record.alive && record.generation == generation;
    }

    uint32_t AddSlot(bool sequenceSlot);
    uint32_t Take(bool sequence, TweenKind kind);
    void ReleasePending();
    void Release(uint32_t index);
    void CompactActive();

    // Playback.
    void AdvanceRoot(uint32_t index, double deltaTime);
    void Goto(uint32_t index, double time, int64_t runs, bool toEnd);
    // Back to before the record's start, as when its sequence moves back over its delay.
    void Rewind(uint32_t index);
    // A sequence's nested tweens back to before their starts, and its timeline to its beginning.
    void RewindItems(uint32_t index);
    void MoveSequence(uint32_t index, int64_t loop, double position, int64_t runs);
    // Plays a sequence's timeline from one loop time to another, in either direction.
    void Traverse(uint32_t index, double from, double to, bool includeFrom, int64_t runs);
    // Brings the nested tweens that the stretch from..to touches to their times at `to`.
    void MoveItems(uint32_t index, double from, double to, bool forward, int64_t runs);
    double EasedTime(const TweenRecord& record, int64_t loop, double position) const;
    float EaseFraction(const TweenRecord& record, float fraction) const;
    static int64_t RunsPerPlay(const TweenRecord& record);
    void CompleteNow(uint32_t index);
    void KillNow(uint32_t index);

    // Values.
    void CaptureStart(TweenRecord& record);
    void ApplyValue(TweenRecord& record, int64_t loop, double position, int64_t runs);
    Vector4 Read(const TweenRecord& record) const;
    void Write(TweenRecord& record, Vector4 value);
    void ApplyRotation(TweenRecord& record, float steps);

    // The record of an editable sequence; null (and the child killed) for an ended one.
    TweenRecord* EditableSequence(uint64_t id, const char* what);

    void Invoke(const std::function<void()>& callback);

    std::deque<TweenRecord> _records;
    std::vector<uint32_t> _freeTweens;
    std::vector<uint32_t> _freeSequences;
    size_t _tweenSlots = 0;
    size_t _sequenceSlots = 0;
    std::vector<uint64_t> _active;          // ids of the tweens that play on their own, in creation order
    std::vector<uint32_t> _pendingRelease;  // killed records waiting for the world to be idle
    int _busy = 0;
    bool _ticking = false;
};

}  // namespace detail
}  // namespace Engine
