#include "CommandLine.h"

#include <charconv>

namespace App {

namespace {

std::optional<int64_t> ParseCount(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::string GameUsage() {
    return "Usage: mergeway [options]\n"
           "\n"
           "Options:\n"
           "  --help            show this help and exit\n"
           "  --version         print the version and exit\n"
           "  --data-dir DIR    keep saved progress in DIR (default: $XDG_DATA_HOME/mergeway,\n"
           "                    else ~/.local/share/mergeway)\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames, then exit\n";
}

std::variant<GameOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    GameOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            auto text = value();
            if (!text)
                return CommandLineError{"--frames needs a number of frames"};
            auto count = ParseCount(*text);
            if (!count)
                return CommandLineError{"--frames: '" + *text + "' is not a non-negative whole number"};
            options.frames = *count;
        } else if (arg == "--data-dir") {
            auto text = value();
            if (!text || text->empty())
                return CommandLineError{"--data-dir needs a directory"};
            options.dataDir = std::filesystem::path(*text);
        } else {
            return CommandLineError{"unknown option '" + arg + "'"};
        }
    }
    return options;
}

}  // namespace App
