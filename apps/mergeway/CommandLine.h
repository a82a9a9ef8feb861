#pragma once
// The game's command line: parsed into options, or an error message for the user.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace App {

struct GameOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then quit
    std::optional<std::filesystem::path> dataDir;
};

struct CommandLineError {
    std::string message;
};

std::variant<GameOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

std::string GameUsage();

}  // namespace App
