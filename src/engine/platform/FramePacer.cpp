/*
 * Measures the time between frame starts and sleeps at frame ends to hold a rate. BeginFrame
 * records the start that EndFrame uses to anchor its deadlines, so the two are called in pairs.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace Engine {

namespace {

class SteadyClock : public FramePacer::IClock {
public:
    FramePacer::Clock::time_point Now() override { return FramePacer::Clock::now(); }
    void SleepUntil(FramePacer::Clock::time_point deadline) override {
        std::this_thread::sleep_until(deadline);
    }
};

}  // namespace

FramePacer::IClock& FramePacer::RealClock() {
    static SteadyClock clock;
    return clock;
}

FramePacer::FramePacer(float maxFrameSeconds, IClock& clock)
    : _clock(&clock), _maxFrameSeconds(maxFrameSeconds) {}

float FramePacer::BeginFrame() {
    _frameStart = _clock->Now();
    float seconds = 0;
    if (_previousFrameStart) {
        seconds = std::chrono::duration<float>(_frameStart - *_previousFrameStart).count();
        seconds = std::clamp(seconds, 0.0f, _maxFrameSeconds);
    }
    _previousFrameStart = _frameStart;
    return seconds;
}

void FramePacer::EndFrame(int rate) {
    if (rate <= 0) {
        _deadline.reset();
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // The first paced frame, or a changed rate, anchors the grid at this frame's start.
    if (!_deadline || rate != _pacedRate)
        _deadline = _frameStart;
    _pacedRate = rate;
    *_deadline += period;
    const auto now = _clock->Now();
    // At 50 frames per second the period is 20 ms. With a deadline of 40, finishing at 50 skips
    // the sleep and keeps the grid, so the next deadline is 60; finishing at 65 is 25 late and
    // moves the grid to 65.
    if (*_deadline > now)
        _clock->SleepUntil(*_deadline);
    else if (now - *_deadline > period)
        _deadline = now;  // far behind: start afresh rather than race to catch up
}

}  // namespace Engine
