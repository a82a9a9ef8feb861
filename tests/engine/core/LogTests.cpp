/*
 * Records what reaches a replaced sink: a message must meet the minimum level and logging must be
 * switched on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using Engine::Log;
using Engine::LogLevel;

TEST(Log, FiltersByLevelAndCanBeSwitchedOff) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        lines.push_back(std::string(Log::LevelName(level)) + ":" + std::string(message));
    });
    LogLevel previousLevel = Log::MinimumLevel();

    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("hidden");
    Log::Warning("shown");
    Log::SetEnabled(false);
    Log::Error("off");
    Log::SetEnabled(true);
    Log::Error("back");

    // Level and sink outlive this test, so both are restored; the sink also refers to `lines`,
    // which is about to go away.
    Log::SetMinimumLevel(previousLevel);
    Log::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"warning:shown", "error:back"}));
}
