#pragma once
// The scheduler resumes waiting tasks from the frame loop. FrameLoop owns one and installs it as
// Scheduler::Current() for its lifetime; the awaitables (NextFrame, Delay, WaitUntil...) find it there.
// Game code rarely names it: it is the frame loop's engine room, and the place to ask for the debug
// listing of live tasks.
//
// Per frame the loop calls BeginFrame (new clocks), RunUpdatePhase (resumes next-frame waits, delays
// that are over and wait-until conditions that hold, in the order the waits began) and
// RunEndOfFramePhase (end-of-frame waits). A wait that begins during frame k is first checked in frame
// k+1, whatever its kind, except end-of-frame waits begun before frame k's end-of-frame phase, which
// resume in it. Destroying the scheduler (or Shutdown()) frees the frames of detached tasks still alive
// on it; waits of tasks owned by handles elsewhere are dropped and never resume.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tasks/detail/PromiseBase.h"
#include "engine/tasks/detail/Waiter.h"

namespace Engine {

class Scheduler {
public:
    // Installs a scheduler as Scheduler::Current() for the lifetime of this object. Installs nest; each
    // removes only its own entry, whatever the order in which they end.
    class [[nodiscard]] ScopedCurrent {
    public:
        explicit ScopedCurrent(Scheduler& scheduler);
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;
        ~ScopedCurrent();

    private:
        friend class Scheduler;
        Scheduler* _scheduler;    // null once that scheduler has been destroyed
        ScopedCurrent* _covered;  // the install this one covers
    };

    // What is alive on the scheduler, for the developer window.
    struct Listing {
        size_t detachedTasks = 0;
        std::vector<std::string> detachedTaskNames;  // in detach order; "" for unnamed tasks
        size_t nextFrameWaits = 0;
        size_t delayWaits = 0;
        size_t realtimeDelayWaits = 0;
        size_t waitUntilWaits = 0;
        size_t endOfFrameWaits = 0;

        std::string ToString() const;
    };

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // The innermost installed scheduler, or null.
    static Scheduler* Current();
    // Current(), or std::logic_error naming the fix when no frame loop is running.
    static Scheduler& RequireCurrent();

    // Clocks of the frame that begins: frame number, game time (scaled) and real time, in seconds.
    void BeginFrame(int64_t frame, double gameTime, double realTime);
    void RunUpdatePhase();
    void RunEndOfFramePhase();

    int64_t Frame() const { return _frame; }
    double GameTime() const { return _gameTime; }
    double RealTime() const { return _realTime; }

    // Frees every detached task still alive (without reporting anything) and drops every wait. Waits
    // begun afterwards end at once with OperationCanceledError, and tasks detached afterwards are freed
    // at once. Called by the destructor.
    void Shutdown();
    bool IsShutDown() const { return _shuttingDown; }

    size_t DetachedTaskCount() const { return _detachedCount; }
    size_t WaitCount() const;
    Listing List() const;

    // Used by tasks and waits; not for game code.
    void AdoptDetached(detail::PromiseBase& promise);
    void ReleaseDetached(detail::PromiseBase& promise) noexcept;
    void AddWait(detail::Waiter& waiter);
    void RemoveWait(detail::Waiter& waiter) noexcept;

private:
    class PhaseGuard;
    static void Compact(std::vector<detail::Waiter*>& list, size_t& holes) noexcept;
    std::vector<detail::Waiter*>& ListFor(detail::WaitKind kind) {
        return kind == detail::WaitKind::EndOfFrame ? _endOfFrameWaits : _updateWaits;
    }
    size_t& HolesFor(detail::WaitKind kind) {
        return kind == detail::WaitKind::EndOfFrame ? _endOfFrameHoles : _updateHoles;
    }

    int64_t _frame = 0;
    double _gameTime = 0;
    double _realTime = 0;

    // Waits in the order they began; a removed wait leaves a null hole until the list is compacted.
    std::vector<detail::Waiter*> _updateWaits;
    std::vector<detail::Waiter*> _endOfFrameWaits;
    size_t _updateHoles = 0;
    size_t _endOfFrameHoles = 0;
    bool _inPhase = false;

    detail::PromiseBase* _detachedHead = nullptr;
    detail::PromiseBase* _detachedTail = nullptr;
    size_t _detachedCount = 0;
    bool _shuttingDown = false;
    bool _freeingDetached = false;
};

}  // namespace Engine
