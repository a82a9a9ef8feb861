// mergeway: the game.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"

#include "game/core/map/LevelFile.h"
#include "game/services/AssetsDirectory.h"
#include "game/services/DataDirectory.h"
#include "game/services/DataDirectoryLock.h"
#include "game/services/RemoteConfigFile.h"
#include "game/sounds/SoundAssets.h"

#include "CommandLine.h"
#include "DeviceScreenshots.h"
#include "FatalErrors.h"
#include "Game.h"
#include "GlDriverResidency.h"
#include "Script.h"

namespace {

// Takes the desktop game from its command line to an exit status. Options and the files they name
// are checked first, and the data directory is resolved; then the run either makes device
// screenshots from games in memory or locks the data directory, opens the progress store and plays
// one game. Each stage that fails writes its own line to the error stream and returns early: 2 for
// input that cannot be used, 1 for something that could not be found, opened or run. The random
// seed has to be set before either path starts, and the objects the game borrows are declared
// ahead of it so that they outlive it.
constexpr const char* kVersion = MERGEWAY_VERSION;

// The shipped data: the option, the variable, the installed tree beside the executable, the build's
// source tree (in that order; an explicit choice is the only one tried).
std::optional<std::filesystem::path> FindAssets(const App::GameOptions& options) {
    Services::AssetsSearch search;
    search.option = options.assets;
    // A variable set to nothing counts as unset, so the search goes on to the installed tree
    // instead of treating it as an explicit choice.
    if (const char* variable = std::getenv("MERGEWAY_ASSETS"); variable != nullptr && *variable != '\0')
        search.environment = std::filesystem::path(variable);
    search.executable = Services::RunningExecutable();
    search.installedRelative = MERGEWAY_INSTALLED_ASSETS;
    search.buildTree = MERGEWAY_SOURCE_ASSETS;
    Services::AssetsLookup lookup = Services::FindAssetsDirectory(search);
    // The message is written here, so main only has to return 1 on an empty result.
    if (!lookup.found)
        std::cerr << "mergeway: " << Services::MissingAssetsMessage(lookup) << "\n";
    return lookup.found;
}
// Headless frames have the window's portrait shape, so scripted swipes and taps land alike.
constexpr Engine::Vector2Int kScreenSize{720, 1280};

int UsageError(const std::string& message) {
    std::cerr << "mergeway: " << message << "\n"
              << "Try 'mergeway --help'.\n";
    return 2;
}

// The clip library (recipes; each clip is synthesized when it first plays) is made beside the whole
// start-up, on a thread of lower priority so that the window and the first frame come first.
std::future<std::shared_ptr<Engine::ClipLibrary>> SynthesizeClips() {
    // The async policy forces a thread at once; the default policy may put the work off until the
    // result is asked for. The future of such a call also waits for the thread when its last owner
    // goes away, so an early exit can still wait for the clips.
    return std::async(std::launch::async, [] {
        // Linux keeps a nice value per thread, so passing the thread's id lowers this thread
        // alone. The result is ignored: if the call fails, the clips are made at normal priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        return Sounds::SoundAssets::CreateClips();
    });
}

// The window platform keeps feeding the `input` it is given by pointer, so the caller has to keep
// that object alive as long as the platform. The headless one is not given it.
std::unique_ptr<Engine::IPlatform> MakePlatform(const App::GameOptions& options, Engine::Input& input) {
    const Engine::Vector2Int size = options.windowSize.value_or(kScreenSize);
    if (options.headless)
        return std::make_unique<Engine::HeadlessPlatform>(Engine::HeadlessPlatform::kDefaultStep, size);
    Engine::GlfwPlatform::Options window;
    window.width = size.x;
    window.height = size.y;
    // A benchmark turns vsync off, since waiting for the display would cap the frame times at its
    // refresh rate.
    window.vsync = !options.benchFrames;
    return std::make_unique<Engine::GlfwPlatform>(window, &input);
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<App::CommandLineError>(&parsed))
        return UsageError(error->message);
    // Refers into `parsed`, which stays untouched until main returns. The error case has already
    // left, so this get cannot throw.
    const auto& options = std::get<App::GameOptions>(parsed);
    // Help and version answer before the assets are looked for, so they work without any game
    // data.
    if (options.showHelp) {
        std::cout << App::GameUsage();
        return 0;
    }
    if (options.showVersion) {
        std::cout << "mergeway " << kVersion << "\n";
        return 0;
    }

    // Everything the user handed in is checked before anything starts.
    std::optional<App::Script> script;
    if (options.script) {
        auto loaded = App::Script::Load(*options.script);
        if (auto* error = std::get_if<App::ScriptError>(&loaded)) {
            std::cerr << "mergeway: " << options.script->string();
            if (error->line > 0)
                std::cerr << ":" << error->line;
            std::cerr << ": " << error->message << "\n";
            return 2;
        }
        script = std::get<App::Script>(std::move(loaded));
    }
    std::optional<std::filesystem::path> assets = FindAssets(options);
    if (!assets)
        return 1;
    App::Game::Options session;
    session.loadingTime = options.loadingTime;
    session.assetsDirectory = *assets;
    session.unpaced = options.benchFrames.has_value();
    session.theme = options.theme.value_or("");
    session.locale = options.locale.value_or("");
    session.reducedMotion = options.reducedMotion;
    session.safeArea = options.safeArea;
    session.developerTools = options.developerTools;
    session.settingsWindow = options.settingsWindow;
    if (options.level) {
        try {
            session.level = CoreMechanic::Map::LevelFile::Load(*options.level);
        } catch (const std::exception& error) {
            return UsageError("--level " + options.level->string() + ": " + error.what());
        }
        if (session.level->Grids().empty())
            return UsageError("--level " + options.level->string() + ": the level has no stages");
        // Every stage is checked up front, so a bad third stage is reported now and not when play
        // reaches it.
        for (const CoreMechanic::Map::LevelGrid& stage : session.level->Grids())
            if (std::string problem = CoreMechanic::Map::LevelGrid::SizeProblem(stage.Size());
                !problem.empty())
                return UsageError("--level " + options.level->string() + ": " + stage.Name() + ": " +
                                  problem);
    }
    auto dataDir = Services::ResolveDataDirectory(options.dataDir);
    if (!dataDir) {
        std::cerr << "mergeway: no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return 1;
    }
    // The generator is global, so this has to come before a game is built and before the
    // screenshot request copies its state below.
    if (options.seed)
        Engine::Random::Global().SetState(*options.seed);
    try {
        session.remoteConfig = Services::RemoteConfigFile::Load(options.remoteConfig);
        session.dataDirectory = *dataDir;
        session.noAds = options.noAds;
    } catch (const Services::RemoteConfigFile::Error& error) {
        return UsageError(std::string("--remote-config ") + error.what());
    }

    // Errors that stop the game (a detached task or frame step that failed) end the run non-zero.
    App::FatalErrors fatal(std::cerr);
    if (options.screenshots) {
        // Fresh games in memory: the player's progress is neither read nor touched.
        App::DeviceScreenshots::Request request;
        request.directory = *options.screenshots;
        request.sizes = options.sizes;
        request.scene = script ? std::move(*script) : App::DeviceScreenshots::DefaultScene();
        request.seed = Engine::Random::Global().State();
        // Has to be set before the next line moves `session` into the request.
        session.clips = SynthesizeClips().share();
        request.session = std::move(session);
        return fatal.ExitStatus(App::DeviceScreenshots::Run(request, fatal, std::cout, std::cerr));
    }
    // Held until the game ends: a second game on the same folder refuses to start.
    std::optional<Services::DataDirectoryLock> dataLock;
    try {
        dataLock.emplace(*dataDir);
    } catch (const std::runtime_error& error) {
        std::cerr << "mergeway: " << error.what() << "\n";
        return 1;
    }
    // Declared after the lock, so it is destroyed first: the database is closed before another
    // game can take the folder. It is opened for a --level run too, so an unreadable progress file
    // stops that run as well.
    std::unique_ptr<Engine::SqliteStore> store;
    try {
        store = std::make_unique<Engine::SqliteStore>(*dataDir / "progress.db");
    } catch (const Engine::StoreError& error) {
        std::cerr << "mergeway: cannot open saved progress: " << error.what() << "\n";
        return 1;
    }
    try {
        session.clips = SynthesizeClips().share();
        Engine::Input input;
        std::unique_ptr<Engine::IPlatform> platform = MakePlatform(options, input);
        if (!options.headless)
            App::KeepGlDriversLoaded();
        // A practice run neither reads nor saves progress.
        Engine::MemoryStore practiceStore;
        // The cast gives both branches the interface type; the two stores have no other common
        // type to choose between. The result is a reference, so no store is copied.
        Engine::IKeyValueStore& gameStore =
            session.level ? static_cast<Engine::IKeyValueStore&>(practiceStore) : *store;
        // `platform` and `session` are moved from here on; use game.Platform() and the options
        // instead.
        App::Game game(std::move(platform), input, gameStore, std::move(session));
        // Headless, the error line is all there is and the run ends at once; in a window the player
        // sees the error and closes the window.
        Engine::SubscriptionHandle stopped = fatal.Stopped.Subscribe([&](const std::string& message) {
            if (game.Window() == nullptr)
                game.Platform().RequestQuit();
            else
                game.ShowError(message);
        });
        // The handler above captures `game` by reference, while `fatal` outlives it. Being
        // declared after the game, this guard is destroyed before it, also when an exception
        // leaves the block, so no late error reaches a destroyed game.
        struct Unsubscribe {
            App::FatalErrors& fatal;
            Engine::SubscriptionHandle handle;
            ~Unsubscribe() { fatal.Stopped.Unsubscribe(handle); }
        } unsubscribe{fatal, stopped};
        if (script)
            game.PlayScript(std::move(*script), std::cerr);
        // Has to be asked for before Run, as the picture is saved only after the last frame.
        if (options.screenshot)
            game.KeepFrames();
        if (options.autoplay)
            game.Autoplay(*options.autoplay, options.autoplayAccepts);
        if (options.benchFrames)
            game.MeasureFrames();
        game.Run(options.frames);

        // Later failures overwrite this value: a failed script gives 3, but if the screenshot then
        // cannot be written the status becomes 1.
        int status = game.ScriptFailed() ? App::ScriptPlayer::kFailedStatus : 0;
        if (const App::Autoplayer* autoplay = game.Autoplaying(); autoplay && autoplay->Failure()) {
            std::cerr << "mergeway: " << *autoplay->Failure() << "\n";
            status = 1;
        }
        if (options.screenshot) {
            // Caught here and not by the outer handlers, so that the benchmark file is still
            // written after a failed screenshot.
            try {
                game.Window()->SavePng(options.screenshot->string());
            } catch (const std::exception& error) {
                std::cerr << "mergeway: --screenshot " << options.screenshot->string() << ": " << error.what()
                          << "\n";
                status = 1;
            }
        }
        if (options.benchFrames) {
            nlohmann::json measured = game.Stats()->ToJson();
            // Without a renderer the frame timings are written alone and `lastFrame` is left out.
            if (const Engine::Renderer* renderer = game.Renderer()) {
                const Engine::Renderer::Stats& drawn = renderer->LastFrameStats();
                measured["lastFrame"] = {
                    {"drawCalls", drawn.drawCalls}, {"meshes", drawn.meshes},
                    {"labels", drawn.labels},       {"particles", drawn.particles},
                    {"trails", drawn.trails},       {"screenElements", drawn.screenElements}};
            }
            std::ofstream out(*options.benchFrames);
            out << measured.dump(2) << "\n";
            // A file that could not be opened leaves the stream failed and the write does nothing,
            // so this one test covers the opening too.
            if (!out) {
                std::cerr << "mergeway: --bench-frames " << options.benchFrames->string()
                          << ": cannot be written\n";
                status = 1;
            }
        }
        // Goes through `fatal` because an error that stopped the game may have left `status` at 0.
        return fatal.ExitStatus(status);
    } catch (const Engine::StoreError& error) {
        std::cerr << "mergeway: cannot save progress: " << error.what() << "\n";
        return 1;
    } catch (const Engine::GlfwPlatform::Error& error) {
        std::cerr << "mergeway: cannot open a window: " << error.what() << "\n"
                  << "(run it with --headless where there is no display)\n";
        return 1;
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this general one has to stay last or it would take the
        // errors that have their own message. The game is already destroyed when a handler runs.
        std::cerr << "mergeway: " << error.what() << "\n";
        return 1;
    }
}
