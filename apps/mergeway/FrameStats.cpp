/*
 * Collects frame timings and process clocks while the game runs and turns them into one JSON
 * summary. MarkInputEnd opens a frame; the two steps registered on the loop then store its update
 * and render times and close it. MarkFramePresented keeps snapshots of the clocks at the end of
 * start-up and at the latest frame. ToJson takes the distributions from the stored samples and the
 * per-frame averages from the difference between the two snapshots.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>

#include <unistd.h>

namespace App {

namespace {

// Read while the program's static objects are made, before main and before most of them: the start of
// every "since process start" figure.
const std::chrono::steady_clock::time_point processStart __attribute__((init_priority(101))) =
    std::chrono::steady_clock::now();

double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes its own copy, since sorting would break the frame order of the stored samples. No values
// give a JSON null.
nlohmann::json Summary(std::vector<double> values) {
    nlohmann::json summary;
    if (values.empty())
        return summary;
    std::sort(values.begin(), values.end());
    const size_t count = values.size();
    summary["mean"] = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(count);
    // The upper middle for an even count: of 1, 2, 3, 4 it is 3.
    summary["median"] = values[count / 2];
    // With 100 values this is index 95; with 20 or fewer it is the maximum.
    summary["p95"] = values[std::min(count - 1, count * 95 / 100)];
    summary["max"] = values.back();
    return summary;
}

}  // namespace

FrameStats::FrameStats(Engine::FrameLoop& loop) : _loop(loop) {
    _updateEnd = loop.AddUpdateStep([this](const Engine::FrameTime&) {
        _updateEndTime = Clock::now();
        if (_inFrame)
            _updateMs.push_back(Milliseconds(_updateEndTime - _inputEnd));
    });
    _renderEnd = loop.AddEndOfFrameStep([this](const Engine::FrameTime&) {
        if (_inFrame)
            _renderMs.push_back(Milliseconds(Clock::now() - _updateEndTime));
        // Until the next MarkInputEnd neither step stores a sample, so the same index in both
        // vectors means the same frame.
        _inFrame = false;
    });
}

FrameStats::~FrameStats() {
    // Both steps capture this object, so they must leave the loop before it goes; the loop has to
    // outlive it.
    _loop.RemoveUpdateStep(_updateEnd);
    _loop.RemoveEndOfFrameStep(_renderEnd);
}

void FrameStats::MarkInputEnd() {
    _inputEnd = Clock::now();
    _inFrame = true;
}

FrameStats::Clocks FrameStats::Clocks::Now(int64_t frame, int64_t framesDrawn) {
    Clocks clocks;
    clocks.wallMs = MillisecondsSinceProcessStart();
    // Counts the calling thread's CPU, so the snapshot must be taken on the main thread.
    clocks.mainThreadCpuMs = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    clocks.allThreadsCpuMs = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    clocks.frame = frame;
    clocks.framesDrawn = framesDrawn;
    return clocks;
}

void FrameStats::MarkFramePresented(int64_t frame) {
    const Clocks now = Clocks::Now(frame, _loop.FramesDrawn());
    if (frame <= static_cast<int64_t>(kStartupFrames))
        _startupEnd = now;
    _last = now;
    if (frame == 1)
        _firstFrameMs = MillisecondsSinceProcessStart();
    else if (frame == static_cast<int64_t>(kStartupFrames))
        _gameFrameMs = MillisecondsSinceProcessStart();
    // The negative start value means "not yet seen", so later frames leave the figure alone.
    if (_boardBuilt && _boardFrameMs < 0 && frame > 1)
        _boardFrameMs = MillisecondsSinceProcessStart();
}

nlohmann::json FrameStats::ToJson() const {
    // Between the two steps of a frame the update samples are one ahead; only complete pairs
    // count.
    const size_t frames = std::min(_updateMs.size(), _renderMs.size());
    const size_t startup = std::min(frames, kStartupFrames);
    nlohmann::json json;
    json["frames"] = frames - startup;
    json["firstFrameMs"] = _firstFrameMs;
    json["firstGameFrameMs"] = _gameFrameMs;
    json["firstBoardFrameMs"] = _boardFrameMs;
    json["peakRssKiB"] = PeakRssKiB();
    json["startupFrames"] = nlohmann::json::array();
    for (size_t i = 0; i < startup; ++i)
        json["startupFrames"].push_back({{"updateMs", _updateMs[i]}, {"renderMs", _renderMs[i]}});
    const auto steady = static_cast<std::ptrdiff_t>(startup);
    json["updateMs"] =
        Summary({_updateMs.begin() + steady, _updateMs.begin() + static_cast<std::ptrdiff_t>(frames)});
    json["renderMs"] =
        Summary({_renderMs.begin() + steady, _renderMs.begin() + static_cast<std::ptrdiff_t>(frames)});
    // After 12 frames the divisor is 12 - 2 = 10. A run that ends within start-up divides zero
    // differences by 1. framesDrawn stays a total.
    const double counted = static_cast<double>(std::max<int64_t>(1, _last.frame - _startupEnd.frame));
    json["perFrame"] = {{"wallMs", (_last.wallMs - _startupEnd.wallMs) / counted},
                        {"mainThreadCpuMs", (_last.mainThreadCpuMs - _startupEnd.mainThreadCpuMs) / counted},
                        {"allThreadsCpuMs", (_last.allThreadsCpuMs - _startupEnd.allThreadsCpuMs) / counted},
                        {"framesDrawn", _last.framesDrawn - _startupEnd.framesDrawn}};
    return json;
}

double FrameStats::MillisecondsSinceProcessStart() {
    return Milliseconds(std::chrono::steady_clock::now() - processStart);
}

long FrameStats::PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A match only at the line's start; strtol then skips the blanks and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace App
