#pragma once
// The platform the game runs on: it owns the frame loop and decides when a frame runs and how much
// time it took. The windowed platform polls the window, honours the loop's target frame rate and
// measures real time; HeadlessPlatform steps a fixed time step with no window (tests, --headless).

#include "engine/core/Vector2Int.h"
#include "engine/platform/FrameLoop.h"

namespace Engine {

class IPlatform {
public:
    virtual ~IPlatform() = default;

    virtual FrameLoop& Loop() = 0;
    virtual bool IsHeadless() const = 0;
    // The drawable size in pixels.
    virtual Vector2Int ScreenSize() const = 0;

    // Runs one frame the platform's way. Returns false, running nothing, once quitting was requested
    // (or the window was closed).
    virtual bool StepFrame() = 0;
    virtual void RequestQuit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace Engine
