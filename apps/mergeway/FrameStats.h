#pragma once
// What `--bench-frames FILE` measures: the time from process start (as the kernel recorded it) to the
// first presented frame, the peak resident memory at exit, and the CPU time of every frame's update
// phase (tasks and update steps) and of its render submission (the render hook), taken with
// steady_clock. The update phase is timed from the end of the input hook (MarkInputEnd) to the end of
// the last update step, render submission from there to the first end-of-frame step, so the stats
// must be made after every other update step and before any other end-of-frame step. The first
// kStartupFrames frames (a loading frame, then the first frame of the board, which compiles shaders and
// bakes glyphs) are reported apart from the per-frame summaries.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/platform/FrameLoop.h"

namespace App {

class FrameStats {
public:
    static constexpr size_t kStartupFrames = 2;

    explicit FrameStats(Engine::FrameLoop& loop);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Call at the end of the input hook.
    void MarkInputEnd();
    // Call after the platform has presented a frame (1 for the first): the first frame's time and that of
    // the first frame after start-up (the game composed) are kept.
    void MarkFramePresented(int64_t frame);
    // The first board has been built: the next presented frame shows it (firstBoardFrameMs).
    void MarkBoardBuilt() { _boardBuilt = true; }

    // {"frames": after start-up, "firstFrameMs", "firstGameFrameMs", "firstBoardFrameMs", "peakRssKiB",
    // "startupFrames":
    // [{"updateMs", "renderMs"}],
    //  "updateMs": {"mean", "median", "p95", "max"}, "renderMs": {...}}.
    nlohmann::json ToJson() const;

    // Milliseconds since the process was started (Linux: /proc/self/stat against the boot clock).
    static double MillisecondsSinceProcessStart();
    // Peak resident set size in KiB (VmHWM of /proc/self/status), -1 when unknown.
    static long PeakRssKiB();

private:
    using Clock = std::chrono::steady_clock;

    Engine::FrameLoop& _loop;
    Engine::SubscriptionHandle _updateEnd;
    Engine::SubscriptionHandle _renderEnd;
    Clock::time_point _inputEnd;
    Clock::time_point _updateEndTime;
    bool _inFrame = false;
    double _firstFrameMs = -1;
    double _gameFrameMs = -1;
    double _boardFrameMs = -1;
    bool _boardBuilt = false;
    std::vector<double> _updateMs;
    std::vector<double> _renderMs;
};

}  // namespace App
