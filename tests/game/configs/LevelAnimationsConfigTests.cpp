// The level-animation timings keep to 0 to 10 seconds: a remote value outside keeps the authored one,
// an authored file outside is refused naming the member.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"

#include "game/configs/LevelAnimationsConfig.h"
#include "game/configs/LevelAnimationsJson.h"

using Configs::LevelAnimationsConfig;
using Configs::LevelAnimationsJson;

namespace {

TEST(LevelAnimationsConfig, RemoteTimingsOutsideTheirRangeKeepTheAuthoredOnes) {
    std::vector<std::string> warnings;
    // The sink in place before is kept and put back right after Parse, since the capturing lambda
    // refers to the local warnings and must not be called once the test has returned.
    Engine::Log::Sink previous =
        Engine::Log::SetSink([&](Engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    LevelAnimationsConfig config;
    // Three different authored values, so each getter below shows whether its own timing was kept
    // or replaced.
    config.timeOut = 0.4f;
    config.timeIn = 0.45f;
    config.buildTime = 0.5f;
    // A slide of a billion seconds, one backwards in time, the limit itself, and members left out (0).
    config.Parse(LevelAnimationsJson::FromText(R"({"timeOut":1e9,"timeIn":-0.1,"buildTime":10})"));
    Engine::Log::SetSink(std::move(previous));
    EXPECT_FLOAT_EQ(config.TimeOut(), 0.4f);
    EXPECT_FLOAT_EQ(config.TimeIn(), 0.45f);
    EXPECT_FLOAT_EQ(config.BuildTime(), 10.0f);
    EXPECT_FLOAT_EQ(config.DisappearTime(), 0.0f);
    // Only 1e9 and -0.1 give a warning. The limit 10 is taken, and a member left out reads as 0,
    // which is in range and so passes silently.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("member 'timeOut': expected 0 to 10 seconds"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("member 'timeIn'"), std::string::npos) << warnings[1];
}

TEST(LevelAnimationsConfig, AnAuthoredTimingOutsideItsRangeIsRefusedNamingIt) {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) /
                                       ("level-animations-" + std::to_string(getpid()) + ".json");
    for (const std::string member : {"fillDelay", "tiledTimeIn", "baseDelay"}) {
        for (const char* value : {"-1", "10.5", "1e30"}) {
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before Load reads it. For fillDelay and -1 it is
            // {"timeOut":0.4,"fillDelay":-1}, with just one member out of range.
            std::ofstream(file, std::ios::trunc) << R"({"timeOut":0.4,")" << member << "\":" << value << "}";
            try {
                LevelAnimationsConfig::Load(file);
                ADD_FAILURE() << member << " " << value << " was taken";
            } catch (const LevelAnimationsConfig::LoadError& error) {
                EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
                EXPECT_NE(std::string(error.what()).find(member), std::string::npos) << error.what();
            }
        }
    }
    // Both ends of the range belong to it: 10 and 0 load without an error.
    std::ofstream(file, std::ios::trunc) << R"({"timeOut":10,"fillDelay":0})";
    EXPECT_FLOAT_EQ(LevelAnimationsConfig::Load(file).TimeOut(), 10.0f);
    std::filesystem::remove(file);
}

}  // namespace
