#pragma once
// The clocks of one frame, as the frame loop hands them to update steps and as FrameLoop::Time()
// reports them. Game time is scaled by the time scale (0 stops it); real time is not. The sums are
// kept in double so that long sessions do not lose precision; the per-frame deltas are float seconds.

#include <cstdint>

namespace Engine {

struct FrameTime {
    float deltaTime = 0;          // game seconds since the previous frame (scaled)
    float unscaledDeltaTime = 0;  // real seconds since the previous frame
    double time = 0;              // game seconds since start-up (scaled)
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;  // frames begun, this one included; 0 before the first frame
};

}  // namespace Engine
