/*
 * Keeps tweens and sequences in a pool of reusable records and plays them, from creation through
 * ticking to release. Tick walks the active ids in creation order and sends root tweens to Goto,
 * which works out loop and position, then either writes a value or moves a sequence's timeline,
 * which calls Goto again for nested tweens. User callbacks run in the middle of this and may kill
 * the tween being played, so code that continues after one checks index and generation again.
 * Killing only marks a record and queues it; Release later clears it, advances its generation and
 * returns the slot to its free list. Sequences must be fully built before they play or are nested,
 * since playback walks their items by position.
 */
#include "engine/tween/detail/TweenWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine::detail {

namespace {

// Sequence items get room for this many entries when capacity is reserved.
constexpr size_t kReservedItemsPerSequence = 8;

// Tweens calculate on four floats whatever the value type. Components a type lacks are set to 0
// here and dropped again by FromVector4.
Vector4 ToVector4(float v) {
    return {v, 0, 0, 0};
}
Vector4 ToVector4(Vector2 v) {
    return {v.x, v.y, 0, 0};
}
Vector4 ToVector4(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
Vector4 ToVector4(Vector4 v) {
    return v;
}
Vector4 ToVector4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

template <typename T>
T FromVector4(Vector4 v);
template <>
float FromVector4<float>(Vector4 v) {
    return v.x;
}
template <>
Vector2 FromVector4<Vector2>(Vector4 v) {
    return {v.x, v.y};
}
template <>
Vector3 FromVector4<Vector3>(Vector4 v) {
    return {v.x, v.y, v.z};
}
template <>
Vector4 FromVector4<Vector4>(Vector4 v) {
    return v;
}
template <>
Color FromVector4<Color>(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}

Vector3 Xyz(Vector4 v) {
    return {v.x, v.y, v.z};
}

template <typename T>
constexpr TweenKind KindOf();
template <>
constexpr TweenKind KindOf<float>() {
    return TweenKind::Float;
}
template <>
constexpr TweenKind KindOf<Vector2>() {
    return TweenKind::Vector2;
}
template <>
constexpr TweenKind KindOf<Vector3>() {
    return TweenKind::Vector3;
}
template <>
constexpr TweenKind KindOf<Vector4>() {
    return TweenKind::Vector4;
}
template <>
constexpr TweenKind KindOf<Color>() {
    return TweenKind::Color;
}

bool IsRotation(TweenKind kind) {
    return kind == TweenKind::Rotation || kind == TweenKind::LocalRotation;
}

// Time from the start of the delay to the end of the last loop: a delay of 0.5 and 3 loops of 2
// seconds give 6.5. An endless tween counts as one loop here, which is why AddTween refuses it.
double PlayLength(const TweenRecord& record) {
    return record.delay + record.duration * std::max(record.loops, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Pool

TweenWorld::~TweenWorld() {
    KillAll(false);
    // Releasing a record destroys its callbacks; what they held may start tweens of its own.
    while (!_pendingRelease.empty())
        ReleasePending();
}

// The arguments are totals, not additions: slots are added only until the pool holds that many, so
// a smaller number than before changes nothing.
void TweenWorld::Reserve(size_t tweens, size_t sequences) {
    while (_tweenSlots < tweens)
        _freeTweens.push_back(AddSlot(false));
    while (_sequenceSlots < sequences)
        _freeSequences.push_back(AddSlot(true));
    _active.reserve(tweens + sequences);
    _pendingRelease.reserve(tweens + sequences);
}

// Methods here keep a TweenRecord reference across callbacks that may create tweens, so _records
// has to be a container that leaves references valid when it grows at the end.
uint32_t TweenWorld::AddSlot(bool sequenceSlot) {
    // kNoRecord is the marker for having no parent, so it must never become a real index.
    if (_records.size() >= kNoRecord)
        throw std::length_error("too many tweens");
    TweenRecord& record = _records.emplace_back();
    record.sequenceSlot = sequenceSlot;
    if (sequenceSlot) {
        record.items.reserve(kReservedItemsPerSequence);
        ++_sequenceSlots;
        // The free list gets room for as many entries as there are slots of its kind, so the
        // push_back in Release does not have to allocate.
        _freeSequences.reserve(_sequenceSlots);
    } else {
        ++_tweenSlots;
        _freeTweens.reserve(_tweenSlots);
    }
    return static_cast<uint32_t>(_records.size() - 1);
}

// Options and playback state are reset here, when a slot is taken. Callbacks, accessors, items and
// awaiters are not, because Release has already emptied them; a new field in TweenRecord needs a
// place in one of the two. The generation stays as Release left it.
uint32_t TweenWorld::Take(bool sequence, TweenKind kind) {
    std::vector<uint32_t>& freeList = sequence ? _freeSequences : _freeTweens;
    uint32_t index;
    if (freeList.empty()) {
        index = AddSlot(sequence);
    } else {
        index = freeList.back();
        freeList.pop_back();
    }
    TweenRecord& r = _records[index];
    r.inUse = true;
    r.alive = true;
    r.kind = kind;
    r.parent = kNoRecord;
    r.delay = 0;
    r.duration = 0;
    r.loops = 1;
    r.loopType = LoopType::Restart;
    // A sequence defaults to linear so that its nested tweens run at their own speed; any other
    // ease would bend the time of the whole timeline.
    r.ease = sequence ? Ease::Linear : Easing::Default;
    r.overshoot = Easing::DefaultOvershoot;
    r.period = 0;
    r.useCurve = false;
    r.relative = false;
    r.blendable = false;
    r.unscaled = false;
    r.paused = false;
    r.target = nullptr;
    r.time = 0;
    r.increment = 0;
    r.started = false;
    r.complete = false;
    r.loop = 0;
    r.position = 0;
    r.transform = nullptr;
    r.rotateMode = RotateMode::Shortest;
    r.hasFrom = false;
    r.from = r.to = r.startValue = r.change = r.applied = Vector4{};
    r.startRotation = Quaternion::Identity();
    r.axis = Vector3{};
    r.angle = 0;
    r.appliedSteps = 0;
    r.lastAppendStart = 0;
    r.easedTime = 0;
    r.freshLoop = true;

    // A full list is first cleared of ended and nested entries, which may make room without
    // allocating. During a tick this must wait, because Tick walks the list by position and
    // erasing would shift entries under it.
    if (_active.size() == _active.capacity() && !_ticking)
        CompactActive();
    _active.push_back(MakeId(index, r.generation));
    return index;
}

void TweenWorld::ReleasePending() {
    // Releasing may destroy captures whose destructors kill or create tweens: take one at a time.
    while (!_pendingRelease.empty()) {
        uint32_t index = _pendingRelease.back();
        _pendingRelease.pop_back();
        Release(index);
    }
}

// The slot joins the free list last. Destroying the callbacks may run code that creates a tween,
// and if that tween took this slot halfway through, the remaining lines would wipe it. The
// generation skips 0 when it wraps, so an id cannot become kNoTween.
void TweenWorld::Release(uint32_t index) {
    TweenRecord& r = _records[index];
    // Retire the id first: whatever runs from here on sees the tween as gone.
    r.generation = r.generation == std::numeric_limits<uint32_t>::max() ? 1 : r.generation + 1;
    r.inUse = false;
    r.alive = false;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    r.access = std::monostate{};
    r.link.Unregister();
    r.targetLink.Unregister();
    // Clearing keeps the vector's storage, so the next sequence in this slot can reuse it.
    r.items.clear();
    r.awaiters.clear();
    r.transform = nullptr;
    (r.sequenceSlot ? _freeSequences : _freeTweens).push_back(index);
}

// Removes ids that have ended or whose tween now belongs to a sequence. The order of the rest is
// preserved, which Tick needs to advance tweens in creation order.
void TweenWorld::CompactActive() {
    std::erase_if(_active, [this](uint64_t id) {
        const TweenRecord& r = _records[IndexOf(id)];
        return !IsAlive(IndexOf(id), static_cast<uint32_t>(id >> 32)) || r.parent != kNoRecord;
    });
}

// Read calls a value tween's getter without checking it, and an empty std::function throws when
// called. Transform tweens can be read at any time; sequences have no value and give false.
bool TweenWorld::IsReadable(const TweenRecord& record) {
    if (record.transform)
        return true;
    return std::visit(
        [](const auto& access) {
            if constexpr (std::is_same_v<std::decay_t<decltype(access)>, std::monostate>)
                return false;
            else
                return static_cast<bool>(access.get);
        },
        record.access);
}

// An id resolves only while its generation matches the slot's, so an old handle to a reused slot
// gives null instead of someone else's tween. kNoTween fails as well, since generations start at
// 1.
TweenRecord* TweenWorld::FindAlive(uint64_t id) {
    uint32_t index = IndexOf(id);
    if (index >= _records.size() || !IsAlive(index, static_cast<uint32_t>(id >> 32)))
        return nullptr;
    return &_records[index];
}

const TweenRecord* TweenWorld::FindAlive(uint64_t id) const {
    return const_cast<TweenWorld*>(this)->FindAlive(id);
}

void TweenWorld::RequireRoot(const TweenRecord& record, const char* what) {
    if (record.parent != kNoRecord) {
        throw std::logic_error(std::string(what) +
                               " on a tween nested in a sequence: its sequence decides its timing");
    }
}

// Counts from the records and not from _active, which may still list ended or nested tweens until
// it is compacted. Paused tweens are included.
size_t TweenWorld::ActiveCount() const {
    size_t count = 0;
    for (const TweenRecord& r : _records)
        count += r.alive && r.parent == kNoRecord ? 1 : 0;
    return count;
}

// ---------------------------------------------------------------------------------------------------
// Creation

template <typename T>
uint64_t TweenWorld::CreateValue(Accessor<T> access, bool hasFrom, T from, T to, float duration) {
    // The arguments are checked before Take, so a throw leaves no half-filled record playing in
    // the pool.
    if (!access.set)
        throw std::invalid_argument("a tween needs a setter");
    if (!hasFrom && !access.get)
        throw std::invalid_argument("a tween without a start value needs a getter");
    uint32_t index = Take(false, KindOf<T>());
    TweenRecord& r = _records[index];
    r.access = std::move(access);
    r.hasFrom = hasFrom;
    r.from = ToVector4(from);
    r.to = ToVector4(to);
    // A negative duration becomes 0, which Goto treats as an instant tween.
    r.duration = std::max(duration, 0.0f);
    return MakeId(index, r.generation);
}

// The template's body is only in this file, so the types it can be used with must be instantiated
// here. A further type also needs ToVector4, FromVector4, KindOf and an alternative in
// ValueAccess.
template uint64_t TweenWorld::CreateValue<float>(Accessor<float>, bool, float, float, float);
template uint64_t TweenWorld::CreateValue<Vector2>(Accessor<Vector2>, bool, Vector2, Vector2, float);
template uint64_t TweenWorld::CreateValue<Vector3>(Accessor<Vector3>, bool, Vector3, Vector3, float);
template uint64_t TweenWorld::CreateValue<Vector4>(Accessor<Vector4>, bool, Vector4, Vector4, float);
template uint64_t TweenWorld::CreateValue<Color>(Accessor<Color>, bool, Color, Color, float);

uint64_t TweenWorld::CreateTransform(TweenKind kind, Transform& transform, Vector3 to, float duration,
                                     RotateMode mode) {
    uint32_t index = Take(false, kind);
    TweenRecord& r = _records[index];
    r.transform = &transform;
    r.target = &transform;
    r.rotateMode = mode;
    r.to = ToVector4(to);
    r.duration = std::max(duration, 0.0f);
    uint64_t id = MakeId(index, r.generation);
    // The transform lives as long as its object: the object's destroy token ends the tween before
    // the transform can go. A destroyed object's token has already fired, which kills it at once.
    Busy busy(*this);
    // The callback captures the id, not the record, so a call for a tween that is already gone
    // finds nothing and cannot hit a later tween in the same slot.
    r.targetLink = transform.Owner().DestroyToken().Register([this, id] { Kill(id, false); });
    return id;
}

uint64_t TweenWorld::CreateSequence() {
    uint32_t index = Take(true, TweenKind::Sequence);
    return MakeId(index, _records[index].generation);
}

// ---------------------------------------------------------------------------------------------------
// Tick and playback

void TweenWorld::Tick(float deltaTime, float unscaledDeltaTime) {
    if (_ticking)
        throw std::logic_error("TweenRunner::Tick called from inside a tween callback");
    // Time never runs backwards on the runner.
    double scaled = std::max(deltaTime, 0.0f);
    double unscaled = std::max(unscaledDeltaTime, 0.0f);
    Busy busy(*this);
    _ticking = true;
    // Clears the flag on every way out, including an exception from a callback; otherwise all
    // later ticks would be refused as nested ones.
    struct TickingFlag {
        bool& flag;
        ~TickingFlag() { flag = false; }
    } ticking{_ticking};
    // Tweens created during this tick start with the next one.
    const size_t count = _active.size();
    // Goes by index and copies the id, because a callback may add to _active and move its storage.
    for (size_t i = 0; i < count; ++i) {
        uint64_t id = _active[i];
        TweenRecord* r = FindAlive(id);
        // Nested tweens are skipped since their sequence gives them their time; advancing them
        // here as well would move them twice.
        if (!r || r->parent != kNoRecord || r->paused)
            continue;
        AdvanceRoot(IndexOf(id), r->unscaled ? unscaled : scaled);
    }
    // Not reached when a callback throws. The ended ids then stay in the list, where FindAlive
    // rejects them, until a later compaction.
    CompactActive();
}

// Only a root is killed on completion. A nested tween stays alive at its end, because its sequence
// may still rewind it or play it again.
void TweenWorld::AdvanceRoot(uint32_t index, double deltaTime) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    Goto(index, r.time + deltaTime, 0, false);
    if (IsAlive(index, generation) && r.complete)
        KillNow(index);
}

// Brings a tween to an absolute time, counted from the start of its delay. runs is the number of
// incremental steps its ancestors add to the value, and toEnd ignores the time and goes to the
// end. Values are written first, then OnUpdate runs, then OnComplete, then waiting tasks finish;
// if one of these kills the tween, the rest is skipped.
void TweenWorld::Goto(uint32_t index, double time, int64_t runs, bool toEnd) {
    TweenRecord& r = _records[index];
    if (!r.alive)
        return;
    const uint32_t generation = r.generation;
    // A sequence revisits its nested tweens on every pass; nothing has changed for one it has left.
    if (r.parent != kNoRecord && !toEnd && r.started && time == r.time && runs == r.increment)
        return;
    r.time = time;
    r.increment = runs;

    double local = time - r.delay;
    if (local < 0 && !toEnd) {
        // Rewinding leaves started set, so start values are captured once in a tween's life and
        // replays begin from the same value.
        if (r.started)
            Rewind(index);
        return;
    }
    if (!r.started) {
        r.started = true;
        if (r.kind != TweenKind::Sequence)
            CaptureStart(r);
    }

    // Which loop, where in it, and whether this is the end of the last one.
    int64_t loop;
    double position;
    bool atEnd;
    // The last loop is used so that Yoyo ends on the correct side: an instant tween with 2 Yoyo
    // loops takes loop 1 and finishes at its start value.
    if (r.duration <= 0) {
        // Nothing to play: an instant tween completes at once, whatever its loops.
        loop = r.loops > 0 ? r.loops - 1 : 0;
        position = 0;
        atEnd = true;
    } else if (toEnd) {
        // An endless tween has no last loop, so it finishes the one it is in. With a delay of 0.5
        // and 3 loops of 2 seconds, loop is 2 and the time becomes 6.5.
        loop = r.loops > 0 ? r.loops - 1 : r.loop;
        position = r.duration;
        atEnd = true;
        r.time = r.delay + r.duration * static_cast<double>(loop + 1);
    } else if (r.loops > 0 && local >= r.duration * r.loops) {
        // The end is reported as the last loop at full length. For 3 loops of 2 seconds at local
        // time 6, the division below would give loop 3 at position 0, which is a loop that does
        // not exist.
        loop = r.loops - 1;
        position = r.duration;
        atEnd = true;
    } else {
        // With loops of 2 seconds, local time 5 is loop 2 at position 1. The clamp removes
        // rounding errors that could push the position slightly outside the loop.
        double whole = std::floor(local / r.duration);
        loop = static_cast<int64_t>(whole);
        position = std::clamp(local - whole * r.duration, 0.0, r.duration);
        atEnd = false;
    }

    if (r.kind == TweenKind::Sequence) {
        MoveSequence(index, loop, position, runs);
        if (!IsAlive(index, generation))
            return;
    } else {
        ApplyValue(r, loop, position, runs);
    }
    // Stored only now, because MoveSequence compares the new loop with the old r.loop to find the
    // loops it has to play through.
    r.loop = loop;
    r.position = position;
    Invoke(r.onUpdate);
    if (!IsAlive(index, generation))
        return;

    // Moving away from the end clears the flag, so a nested tween that is replayed reports its
    // completion again. While it rests at its end, the check below keeps OnComplete from
    // repeating.
    if (!atEnd) {
        r.complete = false;
        return;
    }
    if (r.complete)
        return;
    r.complete = true;
    Invoke(r.onComplete);
    if (!IsAlive(index, generation))
        return;
    // The list is moved out first, since finishing a task may run code that waits on or kills this
    // tween. Unregistering keeps a token that fires later from killing the tween on behalf of a
    // wait that is over.
    std::vector<TweenAwaiter> done;
    done.swap(r.awaiters);
    for (TweenAwaiter& awaiter : done) {
        awaiter.registration.Unregister();
        awaiter.source.TrySetResult();
    }
}

// Puts the tween back to its state before the delay ended: start value plus the offset from
// incremental ancestors. OnUpdate runs, OnComplete does not.
void TweenWorld::Rewind(uint32_t index) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    if (r.kind == TweenKind::Sequence)
        RewindItems(index);
    else
        ApplyValue(r, 0, 0, r.increment);
    if (!IsAlive(index, generation))
        return;
    r.loop = 0;
    r.position = 0;
    r.complete = false;
    Invoke(r.onUpdate);
}

void TweenWorld::RewindItems(uint32_t index) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    // Nested tweens in reverse order, so that the earliest one on a shared target writes last.
    for (size_t i = r.items.size(); i-- > 0;) {
        uint64_t child = r.items[i].child;
        if (child == kNoTween)
            continue;
        // Tweens that never started have written nothing and need no undoing. Time -1 lies before
        // the start even with a delay of 0, so Goto takes its rewind branch; one already at -1
        // with the same offset returns early.
        if (TweenRecord* c = FindAlive(child); c && c->started)
            Goto(IndexOf(child), -1.0, r.increment * RunsPerPlay(r), false);
        if (!IsAlive(index, generation))
            return;
    }
    // The loop count is reset too, so a caller in the middle of a loop has to restore its own, as
    // MoveSequence does.
    r.loop = 0;
    r.easedTime = 0;
    r.freshLoop = true;
}

// How many times its change a full play leaves behind, which is how far an incremental ancestor
// must shift the next play. Three Incremental loops leave 3, two Yoyo loops end where they began
// and leave 0, and three Yoyo loops leave 1.
int64_t TweenWorld::RunsPerPlay(const TweenRecord& record) {
    int loops = std::max(record.loops, 1);
    switch (record.loopType) {
        case LoopType::Restart:
            return 1;
        case LoopType::Yoyo:
            return loops % 2;
        case LoopType::Incremental:
            return loops;
    }
    return 1;
}

// The result may lie outside 0 to 1, as with an overshooting ease. ApplyValue uses it as it is;
// EasedTime clamps it.
float TweenWorld::EaseFraction(const TweenRecord& record, float fraction) const {
    if (record.useCurve)
        return record.curve.Evaluate(fraction);
    return Easing::Evaluate(_plainEasing ? Easing::WithoutOvershoot(record.ease) : record.ease, fraction,
                            record.overshoot, record.period);
}

// Turns a position in a loop into a time on the timeline. With a duration of 4 and linear ease,
// position 1 in a backward Yoyo loop is fraction 0.25, mirrored to 0.75, so time 3. The clamp
// keeps overshoot from leaving the timeline.
double TweenWorld::EasedTime(const TweenRecord& record, int64_t loop, double position) const {
    if (record.duration <= 0)
        return 0;
    double fraction = position / record.duration;
    if (record.loopType == LoopType::Yoyo && (loop & 1))
        fraction = 1.0 - fraction;
    double eased = EaseFraction(record, static_cast<float>(fraction));
    return std::clamp(eased, 0.0, 1.0) * record.duration;
}

// Plays through each loop that was crossed instead of jumping, so a long step skips no callbacks.
// For linear Yoyo loops of 2 seconds, going from 1.5 in loop 0 to 0.5 in loop 2 traverses 1.5 to
// 2, 2 to 0, then 0 to 0.5.
void TweenWorld::MoveSequence(uint32_t index, int64_t loop, double position, int64_t runs) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    auto childRuns = [&](int64_t atLoop) {
        // Offset handed to nested tweens. For an Incremental sequence of 3 loops inside a parent
        // that passes runs = 1, its loops get 3, 4 and 5, continuing after the 0, 1 and 2 of the
        // first play.
        return runs * RunsPerPlay(r) + (r.loopType == LoopType::Incremental ? atLoop : 0);
    };

    // A sequence nested in a rewinding timeline may be sent to an earlier loop: start over from the
    // beginning and play forward to it.
    if (loop < r.loop) {
        RewindItems(index);
        if (!IsAlive(index, generation))
            return;
    }
    while (r.loop < loop) {
        double loopEnd = yoyo && (r.loop & 1) ? 0.0 : r.duration;
        Traverse(index, r.easedTime, loopEnd, r.freshLoop, childRuns(r.loop));
        if (!IsAlive(index, generation))
            return;
        r.easedTime = loopEnd;
        r.freshLoop = false;
        ++r.loop;
        if (r.loopType == LoopType::Restart) {
            // Restart: rewind everything that played, then play the timeline again from its start.
            int64_t nextLoop = r.loop;
            RewindItems(index);
            if (!IsAlive(index, generation))
                return;
            // RewindItems has set r.loop to 0. Without restoring the count, the while loop would
            // never reach its target.
            r.loop = nextLoop;
        } else if (r.loopType == LoopType::Incremental) {
            // The nested tweens continue from where they ended, one change further on.
            r.easedTime = 0;
            r.freshLoop = true;
        }
        // Yoyo turns around at the end it has just reached; that instant has been played.
    }
    // When freshLoop is still set, the pass includes its first instant, so callbacks at time 0 run
    // even if the target is also 0.
    double target = EasedTime(r, loop, position);
    Traverse(index, r.easedTime, target, r.freshLoop, childRuns(loop));
    if (!IsAlive(index, generation))
        return;
    r.easedTime = target;
    r.freshLoop = false;
}

// Moves the timeline between two times in either direction. Forward covers the times after from up
// to and including to, backward those before from down to and including to. A callback at the
// turning point of a Yoyo sequence therefore runs once, while one in the middle runs on the way
// there and again on the way back.
void TweenWorld::Traverse(uint32_t index, double from, double to, bool includeFrom, int64_t runs) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    const bool forward = to > from || (to == from && includeFrom);
    if (!forward && !(to < from))
        return;
    // The pass stops at each callback on the way: nested tweens are brought to the callback's time
    // before it runs, so callbacks and nested completions happen in time order even in a long step.
    // The timeline cannot change while the sequence plays, and a killed sequence keeps its items until
    // it is released, so walking by position is safe across callbacks.
    double cursor = from;
    // Only the first stretch of a fresh loop may include its starting instant; after a stop, the
    // callbacks at the cursor have already run.
    bool includeCursor = forward && includeFrom;
    while (true) {
        double stop = to;
        bool atCallback = false;
        if (forward) {
            for (const SequenceItem& item : r.items) {
                if (item.start > to)
                    break;
                if (item.child == kNoTween && (includeCursor ? item.start >= cursor : item.start > cursor)) {
                    stop = item.start;
                    atCallback = true;
                    break;
                }
            }
        } else {
            for (size_t i = r.items.size(); i-- > 0;) {
                const SequenceItem& item = r.items[i];
                if (item.child == kNoTween && item.start < cursor && item.start >= to) {
                    stop = item.start;
                    atCallback = true;
                    break;
                }
            }
        }

        MoveItems(index, cursor, stop, forward, runs);
        if (!IsAlive(index, generation) || !atCallback)
            return;
        // Runs all callbacks that share this time, in reverse order when going backward. The exact
        // comparison of doubles works because stop was copied from an item's start.
        for (size_t n = 0; n < r.items.size(); ++n) {
            const SequenceItem& item = r.items[forward ? n : r.items.size() - 1 - n];
            if (item.child == kNoTween && item.start == stop) {
                Invoke(item.callback);
                if (!IsAlive(index, generation))
                    return;
            }
        }
        cursor = stop;
        includeCursor = false;
    }
}

void TweenWorld::MoveItems(uint32_t index, double from, double to, bool forward, int64_t runs) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    for (size_t n = 0; n < r.items.size(); ++n) {
        const SequenceItem& item = r.items[forward ? n : r.items.size() - 1 - n];
        if (item.child == kNoTween)
            continue;
        // Forward: items that start by `to` and had not ended before `from`; backward the same, mirrored.
        double end = item.start + item.duration;
        // Both ends are inclusive, so a tween that ended exactly at the start of this stretch is
        // visited again; Goto returns early for it as its time has not changed.
        bool touched = forward ? item.start <= to && end >= from : item.start <= from && end >= to;
        if (!touched || !FindAlive(item.child))
            continue;
        // The clamp lets a long step land exactly on a tween's end. For an item at 1 lasting 2, a
        // move to 5 gives min(4, 2) = 2, which completes it.
        Goto(IndexOf(item.child), std::clamp(to - item.start, 0.0, item.duration), runs, false);
        if (!IsAlive(index, generation))
            return;
    }
}

// ---------------------------------------------------------------------------------------------------
// Values

Vector4 TweenWorld::Read(const TweenRecord& r) const {
    switch (r.kind) {
        case TweenKind::Position:
            return ToVector4(r.transform->Position());
        case TweenKind::LocalPosition:
            return ToVector4(r.transform->LocalPosition());
        case TweenKind::LocalScale:
            return ToVector4(r.transform->LocalScale());
        default:
            return std::visit(
                [](const auto& access) -> Vector4 {
                    if constexpr (std::is_same_v<std::decay_t<decltype(access)>, std::monostate>) {
                        return {};
                    } else {
                        // CreateValue has ensured a getter for tweens without a set start; those
                        // with one are not read when they start.
                        return ToVector4(access.get());
                    }
                },
                r.access);
    }
}

void TweenWorld::Write(TweenRecord& r, Vector4 value) {
    switch (r.kind) {
        case TweenKind::Position:
            r.transform->SetPosition(Xyz(value));
            return;
        case TweenKind::LocalPosition:
            r.transform->SetLocalPosition(Xyz(value));
            return;
        case TweenKind::LocalScale:
            r.transform->SetLocalScale(Xyz(value));
            return;
        default:
            std::visit(
                [value](auto& access) {
                    using A = std::decay_t<decltype(access)>;
                    // decltype only looks at the getter's return type to choose the conversion.
                    // Nothing is called, so get may be empty here.
                    if constexpr (!std::is_same_v<A, std::monostate>)
                        access.set(FromVector4<std::decay_t<decltype(access.get())>>(value));
                },
                r.access);
    }
}

void TweenWorld::CaptureStart(TweenRecord& r) {
    if (IsRotation(r.kind)) {
        Quaternion start =
            r.kind == TweenKind::Rotation ? r.transform->Rotation() : r.transform->LocalRotation();
        Vector3 startAngles = start.EulerAngles();
        Vector3 endAngles = r.relative ? startAngles + Xyz(r.to) : Xyz(r.to);
        r.startRotation = start;
        r.startValue = ToVector4(startAngles);
        // The change is kept in Euler degrees, so in modes other than Shortest a tween can go
        // through more than half a turn: from 0 to 720 makes two full turns.
        r.change = ToVector4(endAngles - startAngles);
        if (r.rotateMode == RotateMode::Shortest) {
            // The arc from start to end, taken the short way round (q and -q are one orientation).
            Quaternion delta = Quaternion::Euler(endAngles) * start.Inverse();
            if (delta.w < 0)
                delta = {-delta.x, -delta.y, -delta.z, -delta.w};
            Vector3 v{delta.x, delta.y, delta.z};
            float length = v.Length();
            // The vector part has length sin(angle/2) and w is cos(angle/2). A 270 degree turn has
            // w = -0.707; after the sign flip both are 0.707, giving 2 * 45 = 90 degrees about the
            // opposite axis.
            r.angle = 2.0f * std::atan2(length, delta.w) * (180.0f / 3.14159265358979f);
            // Equal orientations leave no axis to normalise. Any axis does then, because the angle
            // is practically 0.
            r.axis = length > 1e-9f ? v / length : Vector3::Forward();
        }
        r.appliedSteps = 0;
        return;
    }
    // With a given start the getter is not needed. For a relative tween, to is a distance: start 2
    // and to 5 end at 7 with a change of 5, where an absolute one ends at 5 with a change of 3.
    Vector4 start = r.hasFrom ? r.from : Read(r);
    Vector4 end = r.relative ? start + r.to : r.to;
    r.startValue = start;
    r.change = end - start;
    r.applied = Vector4{};
}

void TweenWorld::ApplyValue(TweenRecord& r, int64_t loop, double position, int64_t runs) {
    // An instant tween has no position to divide, so it goes straight to its end value.
    double fraction = r.duration > 0 ? position / r.duration : 1.0;
    if (r.loopType == LoopType::Yoyo && (loop & 1))
        fraction = 1.0 - fraction;
    float steps = EaseFraction(r, static_cast<float>(fraction));
    // steps counts whole changes from the start value. Halfway through loop 2 of a linear
    // Incremental tween it is 2.5, so a change of 10 gives an offset of 25.
    if (r.loopType == LoopType::Incremental)
        steps += static_cast<float>(loop);
    steps += static_cast<float>(runs * RunsPerPlay(r));

    if (IsRotation(r.kind)) {
        ApplyRotation(r, steps);
        return;
    }
    Vector4 offset = r.change * steps;
    // A blendable tween adds only what is new since its last write, so several can share a target.
    // If the offset goes from 3 to 5, it adds 2 to whatever value is there now.
    if (r.blendable) {
        Write(r, Read(r) + (offset - r.applied));
        r.applied = offset;
    } else {
        Write(r, r.startValue + offset);
    }
}

void TweenWorld::ApplyRotation(TweenRecord& r, float steps) {
    // The turn that takes startRotation to the rotation at s. It multiplies from the left, so it
    // can be applied to other rotations as well, which blending relies on.
    auto turn = [&r](float s) {
        if (r.rotateMode == RotateMode::Shortest)
            return Quaternion::AngleAxis(r.angle * s, r.axis);
        return Quaternion::Euler(Xyz(r.startValue + r.change * s)) * r.startRotation.Inverse();
    };
    const bool world = r.kind == TweenKind::Rotation;
    Quaternion rotation;
    if (r.blendable) {
        // Only this tween's own turn since its last update, on top of whatever the others did.
        Quaternion current = world ? r.transform->Rotation() : r.transform->LocalRotation();
        // Read from the right: take the current rotation, undo this tween's previous turn, then
        // apply the new one. Quaternion products do not commute, so the order matters.
        rotation = turn(steps) * turn(r.appliedSteps).Inverse() * current;
        r.appliedSteps = steps;
    } else if (r.rotateMode == RotateMode::Shortest) {
        rotation = turn(steps) * r.startRotation;
    } else {
        rotation = Quaternion::Euler(Xyz(r.startValue + r.change * steps));
    }
    if (world)
        r.transform->SetRotation(rotation);
    else
        r.transform->SetLocalRotation(rotation);
}

// ---------------------------------------------------------------------------------------------------
// Ending

void TweenWorld::Invoke(const std::function<void()>& callback) {
    if (callback)
        callback();
}

// Goto finishes waiting tasks with a result before KillNow could cancel them. A tween already at
// its end does not run OnComplete twice, but OnKill runs in either case.
void TweenWorld::CompleteNow(uint32_t index) {
    TweenRecord& r = _records[index];
    const uint32_t generation = r.generation;
    Goto(index, r.time, r.increment, true);
    if (IsAlive(index, generation))
        KillNow(index);
}

// alive is cleared first, so a callback that kills the same tween again returns at once. The
// record is queued before OnKill runs and will be released even if that throws. Items stay in
// place because Traverse may be walking them further up the call stack.
void TweenWorld::KillNow(uint32_t index) {
    TweenRecord& r = _records[index];
    if (!r.alive)
        return;
    r.alive = false;
    r.link.Unregister();
    r.targetLink.Unregister();
    // Nested tweens end before their sequence's own OnKill. One killed earlier on its own left a
    // stale id here, which FindAlive rejects.
    for (const SequenceItem& item : r.items) {
        if (item.child != kNoTween && FindAlive(item.child))
            KillNow(IndexOf(item.child));
    }
    _pendingRelease.push_back(index);
    Invoke(r.onKill);
    std::vector<TweenAwaiter> cancelled;
    cancelled.swap(r.awaiters);
    for (TweenAwaiter& awaiter : cancelled) {
        awaiter.registration.Unregister();
        awaiter.source.TrySetCanceled();
    }
}

void TweenWorld::Kill(uint64_t id, bool complete) {
    Busy busy(*this);
    if (!FindAlive(id))
        return;
    if (complete)
        CompleteNow(IndexOf(id));
    else
        KillNow(IndexOf(id));
}

void TweenWorld::Complete(uint64_t id) {
    Kill(id, true);
}

size_t TweenWorld::KillTweensOf(const void* target, bool complete) {
    // Tweens without a target store null, so searching for null would end all of them.
    if (!target)
        return 0;
    Busy busy(*this);
    size_t killed = 0;
    // Index-based: callbacks may add records while this runs; those are not looked at.
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        // Ending one tween can end others, such as those nested in a sequence. They are no longer
        // alive when their turn comes and are not added to the count.
        TweenRecord& r = _records[i];
        if (!r.alive || r.target != target)
            continue;
        Kill(MakeId(static_cast<uint32_t>(i), r.generation), complete);
        ++killed;
    }
    return killed;
}

void TweenWorld::KillAll(bool complete) {
    Busy busy(*this);
    // Callbacks of the ended tweens may start new ones; those end too.
    for (bool any = true; any;) {
        any = false;
        // The size is read on each step to include records added by callbacks. A new tween may
        // also take a slot already passed, hence the outer loop, which stops after a pass that
        // finds no root.
        for (size_t i = 0; i < _records.size(); ++i) {
            TweenRecord& r = _records[i];
            if (!r.alive || r.parent != kNoRecord)
                continue;
            any = true;
            Kill(MakeId(static_cast<uint32_t>(i), r.generation), complete);
        }
    }
}

void TweenWorld::SetLink(uint64_t id, const CancellationToken& token) {
    TweenRecord* r = FindAlive(id);
    if (!r)
        return;
    Busy busy(*this);
    // A tween has one link at a time; a new token replaces the old one, whose firing then no
    // longer matters.
    r->link.Unregister();
    if (token.IsCancellationRequested()) {
        KillNow(IndexOf(id));
        return;
    }
    r->link = token.Register([this, id] { Kill(id, false); });
}

// A tween resting at its end gives a finished task. An id whose tween is gone gives a cancelled
// one, even if it had completed, because the released record no longer tells how it ended.
Task<> TweenWorld::ToTask(uint64_t id, const CancellationToken& token) {
    Busy busy(*this);
    TweenRecord* r = FindAlive(id);
    if (r && token.IsCancellationRequested()) {
        KillNow(IndexOf(id));
        r = nullptr;
    }
    if (!r || r->complete) {
        TaskCompletionSource<void> ended;
        Task<> task = ended.GetTask();
        if (r)
            ended.TrySetResult();
        else
            ended.TrySetCanceled();
        return task;
    }
    TweenAwaiter& awaiter = r->awaiters.emplace_back();
    Task<> task = awaiter.source.GetTask();
    // The token kills the tween itself, not just this wait, so other tasks waiting on the same
    // tween are cancelled too.
    awaiter.registration = token.Register([this, id] { Kill(id, false); });
    return task;
}

bool TweenWorld::IsPlaying(uint64_t id) const {
    const TweenRecord* r = FindAlive(id);
    if (!r)
        return false;
    // A nested tween moves only when its outermost sequence does, so that one's paused flag
    // decides.
    while (r->parent != kNoRecord)
        r = &_records[r->parent];
    return !r->paused;
}

// ---------------------------------------------------------------------------------------------------
// Building sequences

TweenRecord* TweenWorld::EditableSequence(uint64_t id, const char* what) {
    TweenRecord* r = FindAlive(id);
    if (!r)
        return nullptr;
    // The parent stored this sequence's length when it was nested, and later edits would not reach
    // it. The rule also prevents cycles: once A is in B, A can no longer take B.
    if (r->parent != kNoRecord)
        throw std::logic_error(std::string(what) +
                               " on a sequence nested in another: build it before nesting it");
    // The time check catches a sequence still in its delay, which has begun to run but is not yet
    // marked as started.
    if (r->started || r->time > 0)
        throw std::logic_error(std::string(what) + " on a sequence that has started playing: build it first");
    return r;
}

void TweenWorld::AddTween(uint64_t sequence, Placement placement, double at, uint64_t child) {
    TweenRecord* c = FindAlive(child);
    if (!c)
        return;
    // If the sequence is gone, its new tween is killed as well; left alone, it would start playing
    // on its own.
    TweenRecord* s = EditableSequence(sequence, "Append");
    if (!s) {
        Kill(child, false);
        return;
    }
    if (child == sequence)
        throw std::invalid_argument("a sequence cannot contain itself");
    if (c->parent != kNoRecord)
        throw std::logic_error("the tween is already in a sequence");
    if (c->started || c->time > 0)
        throw std::logic_error(
            "the tween has already started playing on its own; add it to the sequence first");
    if (c->loops < 0)
        throw std::invalid_argument("a tween in a sequence cannot loop endlessly; loop the sequence instead");

    // Appending A of 2 seconds and B of 1 puts B at 2. Joining C of 3 seconds also starts it at 2,
    // so the sequence lasts 5 and the next append begins there.
    double start = placement == Placement::Append ? s->duration
                   : placement == Placement::Join ? s->lastAppendStart
                                                  : std::max(at, 0.0);
    SequenceItem item;
    item.start = start;
    item.duration = PlayLength(*c);
    item.child = child;
    // upper_bound places the item after those with the same start, which keeps insertion order
    // among equals and the sorting that Traverse depends on.
    auto after = std::upper_bound(s->items.begin(), s->items.end(), start,
                                  [](double t, const SequenceItem& i) { return t < i.start; });
    s->items.insert(after, std::move(item));
    s->duration = std::max(s->duration, start + PlayLength(*c));
    if (placement == Placement::Append)
        s->lastAppendStart = start;
    // From here on Tick skips the tween and its sequence drives it. The item's length was fixed
    // above, so delay, duration and loops must be set beforehand.
    c->parent = IndexOf(sequence);
}

void TweenWorld::AddCallback(uint64_t sequence, Placement placement, double at,
                             std::function<void()> callback) {
    TweenRecord* s = EditableSequence(sequence, "AppendCallback");
    if (!s)
        return;
    double start = placement == Placement::Append ? s->duration : std::max(at, 0.0);
    SequenceItem item;
    item.start = start;
    item.callback = std::move(callback);
    auto after = std::upper_bound(s->items.begin(), s->items.end(), start,
                                  [](double t, const SequenceItem& i) { return t < i.start; });
    s->items.insert(after, std::move(item));
    // A callback has no length but can extend the sequence: inserted at 4 into one of 2 seconds,
    // it makes the duration 4, so that the timeline reaches it.
    s->duration = std::max(s->duration, start);
    if (placement == Placement::Append)
        s->lastAppendStart = start;
}

void TweenWorld::AddInterval(uint64_t sequence, double seconds, bool prepend) {
    TweenRecord* s = EditableSequence(sequence, prepend ? "PrependInterval" : "AppendInterval");
    if (!s || seconds <= 0)
        return;
    // Shifting all items by the same amount keeps them sorted, and lastAppendStart moves along so
    // that a later Join still meets the last appended item. An appended interval needs no item,
    // only a longer duration.
    if (prepend) {
        for (SequenceItem& item : s->items)
            item.start += seconds;
        s->lastAppendStart += seconds;
    }
    s->duration += seconds;
}

}  // namespace Engine::detail
