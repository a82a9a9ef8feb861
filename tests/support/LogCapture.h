#pragma once
// Collects what the engine log is given while it lives (messages of `minimum` and above; every
// message by default), and gives the log its previous sink back when it goes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace TestSupport {

class LogCapture {
public:
    explicit LogCapture(Engine::LogLevel minimum = Engine::LogLevel::Debug) {
        _previous = Engine::Log::SetSink([this, minimum](Engine::LogLevel level, std::string_view message) {
            if (level >= minimum)
                lines.emplace_back(message);
        });
    }
    ~LogCapture() { Engine::Log::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Some collected message holds the text.
    bool Mentions(std::string_view text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    Engine::Log::Sink _previous;
};

}  // namespace TestSupport
