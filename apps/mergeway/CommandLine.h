#pragma once
// The game's command line: parsed into options, or an error message for the user.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/SafeAreaInsets.h"

#include "DeviceSizes.h"

namespace App {

struct GameOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then quit
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;         // the shipped data's folder
    std::optional<std::filesystem::path> script;         // scripted input, one command per line
    std::optional<std::filesystem::path> screenshot;     // PNG of the last frame at exit
    std::optional<Engine::RandomState> seed;             // the global generator's state at start
    std::optional<std::filesystem::path> level;          // play this level file instead of the sequence
    std::optional<std::filesystem::path> benchFrames;    // frame measurements as JSON at exit
    std::optional<std::filesystem::path> remoteConfig;   // the remote game configuration file
    std::optional<int64_t> autoplay;                     // play this many levels by themselves, then quit
    bool autoplayAccepts = false;                        // offers answered yes (default: no)
    std::optional<float> loadingTime;                    // the loading screen's minimum seconds
    bool noAds = false;                                  // no advertisement is available
    std::optional<std::string> theme;                    // start in the shipped theme of this name
    // Speak this locale for the run (a tag or a POSIX name).
    std::optional<std::string> locale;
    // Reduced motion for the run.
    bool reducedMotion = false;
    std::optional<Engine::UI::SafeAreaInsets> safeArea;  // the screen's safe area as edge insets
    bool developerTools = false;                         // the developer tools are on
    bool settingsWindow = false;                         // the settings open as a pausing window
    std::optional<Engine::Vector2Int> windowSize;        // the window (or headless screen) in pixels
    std::optional<std::filesystem::path> screenshots;    // device-size screenshots into this directory
    std::vector<DeviceSize> sizes;                       // ... at these sizes (default: the common ones)
};

struct CommandLineError {
    std::string message;
};

std::variant<GameOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

std::string GameUsage();

}  // namespace App
