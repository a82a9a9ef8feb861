/*
 * Times frames through hooks on the frame loop and turns the samples into JSON. MarkInputEnd opens
 * a frame, the update step takes the first interval and the end-of-frame step takes the second and
 * closes it. Both sample lists grow in frame order, so ToJson can pair them by index and split off
 * the start-up frames.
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

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// An empty list gives a null JSON value. The median of an even count is the upper middle one
// (index 2 of 4), and p95 takes index 95 of 100 values or 9 of 10, without interpolation.
nlohmann::json Summary(std::vector<double> values) {
    nlohmann::json summary;
    if (values.empty())
        return summary;
    std::sort(values.begin(), values.end());
    const size_t count = values.size();
    summary["mean"] = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(count);
    summary["median"] = values[count / 2];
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
        // Without a new MarkInputEnd, the next steps then record nothing instead of timing from a
        // stale start.
        _inFrame = false;
    });
}

// Both steps hold this, so they are removed here, and the loop must still exist at that point.
FrameStats::~FrameStats() {
    _loop.RemoveUpdateStep(_updateEnd);
    _loop.RemoveEndOfFrameStep(_renderEnd);
}

void FrameStats::MarkInputEnd() {
    _inputEnd = Clock::now();
    _inFrame = true;
}

void FrameStats::MarkFramePresented(int64_t frame) {
    if (frame == 1)
        _firstFrameMs = MillisecondsSinceProcessStart();
    else if (frame == static_cast<int64_t>(kStartupFrames))
        _gameFrameMs = MillisecondsSinceProcessStart();
    // A negative time means not yet taken, so only the first frame presented after MarkBoardBuilt
    // counts.
    if (_boardBuilt && _boardFrameMs < 0 && frame > 1)
        _boardFrameMs = MillisecondsSinceProcessStart();
}

nlohmann::json FrameStats::ToJson() const {
    // The lists can differ in length when a frame was left between the two steps; only complete
    // pairs are used. With 100 pairs, 2 are start-up and 98 are summarised; with one pair,
    // "frames" is 0 and both summaries are null.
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
    return json;
}

double FrameStats::MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last ')' is searched for because the command name may contain one itself.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the command name (which may hold spaces), from field 3 on; the start time is 22.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Leaves the last field read, number 22, in field.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
    }
    // The start time is in clock ticks since boot: 12345 ticks at 100 per second are 123.45 s, so
    // at 125 s after boot the result is 1550 ms. The clock read below must count from boot as
    // well, time in suspend included.
    const double startSeconds =
        std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - startSeconds) *
           1000.0;
}

long FrameStats::PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Matches only at the start of the line; strtol then skips the blanks after the
        // six-character label and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace App
