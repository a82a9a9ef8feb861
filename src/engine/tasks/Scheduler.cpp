/*
 * Keeps suspended coroutines in two lists of raw waiter pointers, one walked by the update phase
 * and one by the end-of-frame phase. AddWait stamps a wait with the clocks last set by BeginFrame;
 * a later phase empties its slot and resumes its handle. Removal leaves a null instead of shifting
 * entries, so indexes hold while a phase walks a list, and Compact closes the gaps once no walk is
 * under way. Detached tasks form a separate doubly linked list threaded through their promises,
 * which Shutdown frees before it drops the waits.
 */
#include "engine/tasks/Scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {

// The innermost install; each links to the one it covers. A plain pointer, so that a loop destroyed
// at exit never meets a destroyed container. Thread-local: a scheduler belongs to its loop's thread.
thread_local Scheduler::ScopedCurrent* innermost = nullptr;

// Sums of fixed float steps miss round deadlines by rounding error; a microsecond is far below a frame.
constexpr double kClockTolerance = 1e-6;

}  // namespace

// Marks a phase as running and clears the mark on every way out, exceptions included. AddWait also
// reads the flag, so that it does not compact a list while a phase is indexing it.
class Scheduler::PhaseGuard {
public:
    explicit PhaseGuard(Scheduler& scheduler) : _scheduler(scheduler) {
        // Throwing from the constructor means this guard's destructor never runs, so the outer
        // phase keeps its flag.
        if (_scheduler._inPhase)
            throw std::logic_error("a scheduler phase cannot run inside another one");
        _scheduler._inPhase = true;
    }
    PhaseGuard(const PhaseGuard&) = delete;
    PhaseGuard& operator=(const PhaseGuard&) = delete;
    ~PhaseGuard() { _scheduler._inPhase = false; }

private:
    Scheduler& _scheduler;
};

Scheduler::ScopedCurrent::ScopedCurrent(Scheduler& scheduler) : _scheduler(&scheduler), _covered(innermost) {
    innermost = this;
}

Scheduler::ScopedCurrent::~ScopedCurrent() {
    // Installs may end out of order: unlink this one wherever it is.
    for (ScopedCurrent** link = &innermost; *link; link = &(*link)->_covered) {
        if (*link == this) {
            *link = _covered;
            return;
        }
    }
}

Scheduler::~Scheduler() {
    Shutdown();
    // A scheduler destroyed while still installed must not be found by later waits.
    for (ScopedCurrent* install = innermost; install; install = install->_covered) {
        if (install->_scheduler == this)
            install->_scheduler = nullptr;
    }
}

Scheduler* Scheduler::Current() {
    // Entries whose scheduler has been destroyed are passed over, so an outer install that is
    // still alive is found instead.
    for (ScopedCurrent* install = innermost; install; install = install->_covered) {
        if (install->_scheduler)
            return install->_scheduler;
    }
    return nullptr;
}
Scheduler& Scheduler::RequireCurrent() {
    if (Scheduler* scheduler = Current())
        return *scheduler;
    throw std::logic_error(
        "no task scheduler is running: frame waits and detached tasks need a FrameLoop (or a "
        "HeadlessPlatform) alive on this thread");
}

void Scheduler::BeginFrame(int64_t frame, double gameTime, double realTime) {
    if (_inPhase)
        throw std::logic_error("a frame cannot begin during a scheduler phase");
    _frame = frame;
    _gameTime = gameTime;
    _realTime = realTime;
}

void Scheduler::RunUpdatePhase() {
    PhaseGuard guard(*this);
    // Waits that begin while we run are appended behind `count` and belong to this frame: not yet due.
    const size_t count = _updateWaits.size();
    for (size_t i = 0; i < count; ++i) {
        detail::Waiter* waiter = _updateWaits[i];
        if (!waiter)
            continue;
        // A wait begun in frame 5 carries frame 5: it is passed over while _frame is 5 and
        // examined in frame 6. Later entries began no earlier, so the walk can stop here.
        if (waiter->frame >= _frame)
            break;  // the list is in the order the waits began
        bool due = false;
        switch (waiter->kind) {
            case detail::WaitKind::NextFrame:
                due = true;
                break;
            case detail::WaitKind::GameDelay:
                // Ten steps of 0.1 add up to just under 1.0 in doubles; without the tolerance a
                // one-second delay would then end a frame late.
                due = _gameTime + kClockTolerance >= waiter->deadline;
                break;
            case detail::WaitKind::RealtimeDelay:
                due = _realTime + kClockTolerance >= waiter->deadline;
                break;
            case detail::WaitKind::Until:
                try {
                    due = waiter->condition();
                } catch (...) {
                    // The error is kept on the waiter and the wait counts as due, so the exception
                    // does not leave the phase and hold up the waits behind it.
                    waiter->error = std::current_exception();
                    due = true;
                }
                // The condition may have ended this very wait (by destroying its task).
                if (_updateWaits[i] != waiter)
                    continue;
                break;
            // ListFor sends this kind to the other list; the case only completes the switch.
            case detail::WaitKind::EndOfFrame:
                break;
        }
        if (!due)
            continue;
        // Take the wait out before resuming: the coroutine may destroy the waiter or begin a new
        // wait, so the waiter is not touched after resume(). With its slot set to kNotListed, a
        // later RemoveWait returns early and the hole is not counted twice.
        _updateWaits[i] = nullptr;
        ++_updateHoles;
        waiter->slot = detail::Waiter::kNotListed;
        waiter->handle.resume();
    }
    Compact(_updateWaits, _updateHoles);
}

void Scheduler::RunEndOfFramePhase() {
    PhaseGuard guard(*this);
    // There is no frame check here, so waits begun earlier in the same frame are due. One begun by
    // a task resumed in this loop lands behind count and is left for the next end-of-frame phase.
    const size_t count = _endOfFrameWaits.size();
    for (size_t i = 0; i < count; ++i) {
        detail::Waiter* waiter = _endOfFrameWaits[i];
        if (!waiter)
            continue;
        _endOfFrameWaits[i] = nullptr;
        ++_endOfFrameHoles;
        waiter->slot = detail::Waiter::kNotListed;
        waiter->handle.resume();
    }
    Compact(_endOfFrameWaits, _endOfFrameHoles);
}

void Scheduler::Shutdown() {
    _shuttingDown = true;
    // Freeing a frame runs its destructors, which may end or detach other tasks: take one at a time.
    _freeingDetached = true;
    // The head is read afresh each round because destroying one frame can unlink others. Unlinking
    // comes before destroy(), since the links live in the promise that destroy() frees.
    while (detail::PromiseBase* promise = _detachedHead) {
        ReleaseDetached(*promise);
        promise->self.destroy();
    }
    _freeingDetached = false;
    for (auto* list : {&_updateWaits, &_endOfFrameWaits}) {
        for (detail::Waiter* waiter : *list) {
            if (!waiter)
                continue;
            // These waiters belong to coroutines that may outlive the scheduler, so they must not
            // keep a pointer to it or a slot in a list about to be cleared.
            waiter->scheduler = nullptr;
            waiter->slot = detail::Waiter::kNotListed;
        }
        list->clear();
    }
    _updateHoles = 0;
    _endOfFrameHoles = 0;
}

size_t Scheduler::WaitCount() const {
    // Holes still occupy entries: a list of 5 with 2 holes counts as 3 waits.
    return _updateWaits.size() - _updateHoles + _endOfFrameWaits.size() - _endOfFrameHoles;
}

Scheduler::Listing Scheduler::List() const {
    Listing listing;
    listing.detachedTasks = _detachedCount;
    for (const detail::PromiseBase* p = _detachedHead; p; p = p->nextDetached) {
        listing.detachedTaskNames.push_back(p->name);
    }
    for (const detail::Waiter* waiter : _updateWaits) {
        if (!waiter)
            continue;
        switch (waiter->kind) {
            case detail::WaitKind::NextFrame:
                ++listing.nextFrameWaits;
                break;
            case detail::WaitKind::GameDelay:
                ++listing.delayWaits;
                break;
            case detail::WaitKind::RealtimeDelay:
                ++listing.realtimeDelayWaits;
                break;
            case detail::WaitKind::Until:
                ++listing.waitUntilWaits;
                break;
            case detail::WaitKind::EndOfFrame:
                break;
        }
    }
    listing.endOfFrameWaits = _endOfFrameWaits.size() - _endOfFrameHoles;
    return listing;
}

std::string Scheduler::Listing::ToString() const {
    std::string text = std::to_string(detachedTasks) + " detached task(s)";
    for (const std::string& name : detachedTaskNames)
        text += "\n  " + (name.empty() ? "<unnamed>" : name);
    text += "\nwaits: " + std::to_string(nextFrameWaits) + " next frame, " + std::to_string(delayWaits) +
            " delay, " + std::to_string(realtimeDelayWaits) + " real-time delay, " +
            std::to_string(waitUntilWaits) + " wait-until, " + std::to_string(endOfFrameWaits) +
            " end of frame";
    return text;
}

void Scheduler::AdoptDetached(detail::PromiseBase& promise) {
    // While the shutdown loop is still running, a newly detached task is linked in as usual and
    // the loop reaches it at the tail.
    if (_shuttingDown && !_freeingDetached) {
        // Nothing would ever free it: the scheduler is past its shutdown loop.
        promise.self.destroy();
        return;
    }
    promise.detached = true;
    promise.scheduler = this;
    promise.previousDetached = _detachedTail;
    promise.nextDetached = nullptr;
    if (_detachedTail) {
        _detachedTail->nextDetached = &promise;
    } else {
        _detachedHead = &promise;
    }
    _detachedTail = &promise;
    ++_detachedCount;
}

void Scheduler::ReleaseDetached(detail::PromiseBase& promise) noexcept {
    // Unlinking a promise that is not held here would corrupt the ends of the list and the count.
    // The pointer is cleared below, so a second release does nothing.
    if (promise.scheduler != this)
        return;
    if (promise.previousDetached) {
        promise.previousDetached->nextDetached = promise.nextDetached;
    } else {
        _detachedHead = promise.nextDetached;
    }
    if (promise.nextDetached) {
        promise.nextDetached->previousDetached = promise.previousDetached;
    } else {
        _detachedTail = promise.previousDetached;
    }
    promise.previousDetached = promise.nextDetached = nullptr;
    promise.scheduler = nullptr;
    --_detachedCount;
}

void Scheduler::AddWait(detail::Waiter& waiter) {
    // Compaction needs more than 32 holes that also make up over half the list: 33 holes compact a
    // list of 65 entries, but not one of 66.
    std::vector<detail::Waiter*>& list = ListFor(waiter.kind);
    size_t& holes = HolesFor(waiter.kind);
    // Between phases, keep a list that churns (waits begun and cancelled) from growing without end.
    if (!_inPhase && holes > 32 && holes * 2 > list.size())
        Compact(list, holes);
    // Deadlines count from the frame's clock, not from the moment of the call: a 2-second game
    // delay begun at game time 10 is due at 12.
    waiter.frame = _frame;
    if (waiter.kind == detail::WaitKind::GameDelay)
        waiter.deadline = _gameTime + waiter.seconds;
    if (waiter.kind == detail::WaitKind::RealtimeDelay)
        waiter.deadline = _realTime + waiter.seconds;
    waiter.slot = list.size();
    list.push_back(&waiter);
}

void Scheduler::RemoveWait(detail::Waiter& waiter) noexcept {
    if (waiter.slot == detail::Waiter::kNotListed)
        return;
    // The stored slot finds the entry without a search, which is why it must always match the
    // waiter's index.
    ListFor(waiter.kind)[waiter.slot] = nullptr;
    ++HolesFor(waiter.kind);
    waiter.slot = detail::Waiter::kNotListed;
}

void Scheduler::Compact(std::vector<detail::Waiter*>& list, size_t& holes) noexcept {
    if (holes == 0)
        return;
    size_t kept = 0;
    for (detail::Waiter* waiter : list) {
        if (!waiter)
            continue;
        // Entries move forward in place and keep their order: A, null, B becomes A, B, and B's
        // slot goes from 2 to 1. kept never passes the read position, so no unread entry is
        // overwritten.
        waiter->slot = kept;
        list[kept++] = waiter;
    }
    list.resize(kept);
    holes = 0;
}

}  // namespace Engine
