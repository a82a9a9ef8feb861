// mergeway: the game.

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"

#include "game/services/DataDirectory.h"

#include "CommandLine.h"

namespace {

constexpr const char* kVersion = MERGEWAY_VERSION;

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
    if (!options.headless) {
        std::cerr << "mergeway: this build has no window yet; run it with --headless --frames N\n";
        return 1;
    }
    if (!options.frames) {
        std::cerr << "mergeway: --headless needs --frames N (there is nothing else to end the run)\n";
        return 2;
    }

    try {
        Engine::SqliteStore store(*dataDir / "progress.db");
        Engine::HeadlessPlatform platform;
        platform.StepFrames(static_cast<int>(std::min<int64_t>(*options.frames, INT32_MAX)));
    } catch (const Engine::StoreError& error) {
        std::cerr << "mergeway: cannot open saved progress: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "mergeway: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
