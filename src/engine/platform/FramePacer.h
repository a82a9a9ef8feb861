#pragma once
// The real-time side of a windowed frame loop: how long the previous frame lasted (at most a limit, so
// a stall does not fast-forward the game) and how long to sleep so that frames keep a target rate.
// Deadlines lie on a grid of the rate's period from the first paced frame, so a frame that wakes late
// is made up by the next one; a frame more than a period behind starts a new grid instead of racing to
// catch up. The clock is a seam: tests give one they move by hand.

#include <chrono>
#include <optional>

namespace Engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    class IClock {
    public:
        virtual ~IClock() = default;
        virtual Clock::time_point Now() = 0;
        virtual void SleepUntil(Clock::time_point deadline) = 0;
    };
    // The steady clock, and a sleep of the calling thread.
    static IClock& RealClock();

    explicit FramePacer(float maxFrameSeconds, IClock& clock = RealClock());

    // At the start of a frame: the seconds since the start of the previous one, at most maxFrameSeconds;
    // 0 for the first frame.
    float BeginFrame();
    // At the end of the frame begun last: sleeps until its deadline at `rate` frames per second; no
    // sleep for a rate of 0 or less.
    void EndFrame(int rate);

private:
    IClock* _clock;
    float _maxFrameSeconds;
    Clock::time_point _frameStart;
    std::optional<Clock::time_point> _previousFrameStart;
    std::optional<Clock::time_point> _deadline;
    int _pacedRate = 0;
};

}  // namespace Engine
