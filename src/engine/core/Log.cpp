/*
 * Drops messages that are switched off or below the minimum level, and hands the rest to an
 * installed sink or, without one, to stderr. Filtering comes before the sink, so a sink sees only
 * what passed. All state sits in one function-local object built on first use, so logging also
 * works during static initialization elsewhere.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace Engine {

namespace {

struct LogSettings {
    bool enabled = true;
    LogLevel minimum = LogLevel::Info;
    Log::Sink sink;
};

LogSettings& Settings() {
    static LogSettings settings;
    return settings;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogSettings& settings = Settings();
    if (!settings.enabled || level < settings.minimum)
        return;
    if (settings.sink) {
        settings.sink(level, message);
        return;
    }
    std::string line = std::string("[") + LevelName(level) + "] " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

void Log::SetEnabled(bool enabled) {
    Settings().enabled = enabled;
}
bool Log::Enabled() {
    return Settings().enabled;
}
void Log::SetMinimumLevel(LogLevel level) {
    Settings().minimum = level;
}
LogLevel Log::MinimumLevel() {
    return Settings().minimum;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(Settings().sink);
    // Assigned at once, because a moved-from std::function has an unspecified value.
    Settings().sink = std::move(sink);
    return previous;
}

}  // namespace Engine
