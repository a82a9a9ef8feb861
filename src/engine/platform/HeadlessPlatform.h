#pragma once
// A platform with no window: every frame lasts the same fixed time step (default 1/60 s) of real time
// and nothing waits for a clock, so tests and `mergeway --headless` run deterministic frames as fast as
// the machine goes.

#include <functional>

#include "engine/core/Vector2Int.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/IPlatform.h"

namespace Engine {

class HeadlessPlatform : public IPlatform {
public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;

    // The step must be positive and finite (std::invalid_argument otherwise).
    explicit HeadlessPlatform(float fixedStepSeconds = kDefaultStep, Vector2Int screenSize = {1080, 1920});

    FrameLoop& Loop() override { return _loop; }
    bool IsHeadless() const override { return true; }
    Vector2Int ScreenSize() const override { return _screenSize; }
    void SetScreenSize(Vector2Int size) { _screenSize = size; }
    float FixedStep() const { return _fixedStep; }

    bool StepFrame() override;
    void RequestQuit() override { _quitRequested = true; }
    bool QuitRequested() const override { return _quitRequested; }

    // Runs up to `count` frames (negative: std::invalid_argument), fewer if quitting is requested on the
    // way; returns how many ran.
    int StepFrames(int count);
    // Runs frames until the predicate holds, checking it before the first frame and after each one, for
    // at most maxFrames frames. Returns whether it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

private:
    float _fixedStep;
    Vector2Int _screenSize;
    bool _quitRequested = false;
    FrameLoop _loop;
};

}  // namespace Engine
