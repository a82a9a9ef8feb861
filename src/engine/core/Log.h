#pragma once
// The engine's log: levelled messages to stderr (or a sink a test installs), with an off switch.

#include <functional>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Off drops every message, whatever its level.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Replaces where messages go (stderr when empty); returns the previous sink.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};

}  // namespace Engine
