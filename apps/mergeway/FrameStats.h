#pragma once
// What `--bench-frames FILE` measures, each figure named for its clock:
//   - firstFrameMs, firstGameFrameMs, firstBoardFrameMs: wall time from process start (a steady clock
//     read while the program's static objects are made, before main) to the first presented frame, to
//     the first frame after start-up and to the first frame that shows the board;
//   - peakRssKiB: the peak resident memory at exit;
//   - updateMs, renderMs: main-thread wall time of every frame's update phase (tasks and update steps)
//     and of its render phase (the render hook: the draw-on-demand check, and the submission when the
//     frame is drawn). The update phase is timed from the end of the input hook (MarkInputEnd) to the
//     end of the last update step, the render phase from there to the first end-of-frame step, so the
//     stats must be made after every other update step and before any other end-of-frame step;
//   - perFrame: over the frames after start-up, per frame: wall time, main-thread CPU and all-thread
//     CPU (the process's, which holds the GL driver's threads and the swap), and how many were drawn.
// The first kStartupFrames frames (a loading frame, then the first frame of the board, which compiles
// shaders and bakes glyphs) are reported apart from the per-frame summaries.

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
    //  "startupFrames": [{"updateMs", "renderMs"}],
    //  "updateMs": {"mean", "median", "p95", "max"}, "renderMs": {...},
    //  "perFrame": {"wallMs", "mainThreadCpuMs", "allThreadsCpuMs", "framesDrawn"}}.
    nlohmann::json ToJson() const;

    // Milliseconds since the process was started: since the steady clock read before main.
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
    // The clocks when start-up ended (the kStartupFrames-th frame) and at the last frame.
    struct Clocks {
        double wallMs = 0;
        double mainThreadCpuMs = 0;
        double allThreadsCpuMs = 0;
        int64_t frame = 0;
        int64_t framesDrawn = 0;
        static Clocks Now(int64_t frame, int64_t framesDrawn);
    };
    Clocks _startupEnd;
    Clocks _last;
};

}  // namespace App
