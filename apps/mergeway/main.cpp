// mergeway: the game.

#include <cstdio>
#include <iostream>

#include "game/services/DataDirectory.h"

#include "CommandLine.h"

namespace {

constexpr const char* kVersion = "0.1.0";

}  // namespace

int main(int argc, char** argv) {
    auto parsed = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<App::CommandLineError>(&parsed)) {
        std::cerr << "mergeway: " << error->message << "\n"
                  << "Try 'mergeway --help'.\n";
        return 2;
    }
    const auto& options = std::get<App::GameOptions>(parsed);
    if (options.showHelp) {
        std::cout << App::GameUsage();
        return 0;
    }
    if (options.showVersion) {
        std::cout << "mergeway " << kVersion << "\n";
        return 0;
    }
    auto dataDir = Services::ResolveDataDirectory(options.dataDir);
    if (!dataDir) {
        std::cerr << "mergeway: no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return 1;
    }
    return 0;
}
