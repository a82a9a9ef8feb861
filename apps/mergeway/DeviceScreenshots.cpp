/*
 * Plays one scene at each requested device size and saves the last frame of each as a PNG. Run
 * first opens a hidden window to learn the screen's size, prepares the folders, then calls Shoot
 * per size, which builds a new window, input, store and game. Problems travel as strings, empty
 * for success, and Run prints them and returns 1 at the first, leaving the pictures already
 * written. The sizes share the FatalErrors object and the temporary data folder.
 */
#include "DeviceScreenshots.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/store/MemoryStore.h"

#include "GlDriverResidency.h"

namespace App {

namespace {

namespace fs = std::filesystem;

// A screen with room for every size.
std::string ScreenFor(const std::vector<DeviceSize>& sizes) {
    // Width and height are maximised apart, so the result may match no device: 1284x2778 and
    // 1536x2048 give 1536x2778, with the 24 as colour depth.
    Engine::Vector2Int largest{0, 0};
    for (const DeviceSize& device : sizes)
        largest = {std::max(largest.x, device.size.x), std::max(largest.y, device.size.y)};
    return std::to_string(largest.x) + "x" + std::to_string(largest.y) + "x24";
}

// Runs the scene at one size; the error is empty when the picture was written.
std::string Shoot(const DeviceScreenshots::Request& request, const DeviceSize& device, const fs::path& data,
                  FatalErrors& fatal, std::ostream& errors) {
    Engine::GlfwPlatform::Options window;
    window.width = device.size.x;
    window.height = device.size.y;
    window.title = "Mergeway " + device.Name();
    window.resizable = false;
    // Declared before the platform and the game, which hold on to it or the store, so that both
    // outlive the game when the locals are destroyed in reverse order.
    Engine::Input input;
    auto platform = std::make_unique<Engine::GlfwPlatform>(window, &input);
    KeepGlDriversLoaded();

    // The global generator is set back for each size; otherwise the second picture would start
    // from wherever the first run left it.
    Engine::Random::Global().SetState(request.seed);
    Engine::MemoryStore store;
    Game::Options session = request.session;
    session.safeArea = device.safeArea;
    session.dataDirectory = data;
    // A window otherwise stays open after the script's last command, and the run would go on to
    // the frame limit.
    session.endWithScript = true;
    Game game(std::move(platform), input, store, std::move(session));
    // A fatal error asks the game to quit, so Run returns and the message can be reported. The
    // lambda refers to the local game, so it is unsubscribed as soon as the run is over.
    const Engine::SubscriptionHandle stopped =
        fatal.Stopped.Subscribe([&game](const std::string&) { game.Platform().RequestQuit(); });
    game.PlayScript(request.scene, errors);
    game.KeepFrames();
    const int64_t frames = game.Run(DeviceScreenshots::kMaxFrames);
    fatal.Stopped.Unsubscribe(stopped);
    // The fatal error is tested first, as it also ends the run early and is the cause worth
    // naming. The picture is saved only after all four checks, so a failed run writes none.
    if (fatal.HasFailed())
        return "the game stopped: " + fatal.FirstMessage();
    if (game.ScriptFailed())
        return "the scene's script failed";
    if (frames >= DeviceScreenshots::kMaxFrames)
        return "the scene did not end within " + std::to_string(DeviceScreenshots::kMaxFrames) + " frames";
    if (game.Window()->ScreenSize() != device.size)
        return "the window came out " + std::to_string(game.Window()->ScreenSize().x) + "x" +
               std::to_string(game.Window()->ScreenSize().y) + " pixels, not " + device.Name();
    game.Window()->SavePng((request.directory / (device.Name() + ".png")).string());
    return {};
}

// Every size fits the screen (a window beyond its edges reads back undefined pixels); the error names
// the first that does not.
std::string CheckScreen(const Engine::GlfwPlatform& platform, const std::vector<DeviceSize>& sizes) {
    const std::optional<Engine::Vector2Int> screen = platform.MonitorSize();
    // When the platform knows no monitor size the check is passed over; Shoot still compares each
    // window's real size.
    if (!screen)
        return {};
    for (const DeviceSize& device : sizes)
        if (screen->x < device.size.x || screen->y < device.size.y)
            return "a " + device.Name() + " window does not fit the " + std::to_string(screen->x) + "x" +
                   std::to_string(screen->y) + " screen; run it under xvfb-run -a -s \"-screen 0 " +
                   ScreenFor(sizes) + "\"";
    return {};
}

}  // namespace

Script DeviceScreenshots::DefaultScene() {
    std::istringstream text("wait-ui levelUI/restartButton 30\nwait 1.5\n");
    // std::get throws if this built-in text ever stops parsing, so a change to the script commands
    // shows here.
    return std::get<Script>(Script::Parse(text));
}

int DeviceScreenshots::Run(const Request& request, FatalErrors& fatal, std::ostream& out,
                           std::ostream& errors) {
    // A hidden window for the whole run: the window system starts once, not once per size.
    std::unique_ptr<Engine::GlfwPlatform> probe;
    try {
        Engine::GlfwPlatform::Options hidden;
        hidden.width = DeviceSize::kMinSide;
        hidden.height = DeviceSize::kMinSide;
        hidden.visible = false;
        probe = std::make_unique<Engine::GlfwPlatform>(hidden);
        if (const std::string problem = CheckScreen(*probe, request.sizes); !problem.empty()) {
            errors << "mergeway: --screenshots: " << problem << "\n";
            return 1;
        }
    } catch (const std::exception& failure) {
        errors << "mergeway: --screenshots: cannot open a window: " << failure.what() << "\n";
        return 1;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing, and a directory that already
    // exists is no error.
    fs::create_directories(request.directory, error);
    if (error || !fs::is_directory(request.directory)) {
        errors << "mergeway: --screenshots " << request.directory.string()
               << ": cannot make the directory: " << error.message() << "\n";
        return 1;
    }
    // Analytics of these runs go to a folder of their own, removed at the end.
    const fs::path data =
        fs::temp_directory_path(error) / ("mergeway-screenshots-" + std::to_string(getpid()));
    // The process id keeps runs at the same time apart; a folder left by an earlier process with
    // the same id is cleared first.
    fs::remove_all(data, error);
    fs::create_directories(data, error);
    // Its destructor removes the folder on the early returns too.
    struct RemoveData {
        fs::path path;
        ~RemoveData() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeData{data};

    for (const DeviceSize& device : request.sizes) {
        std::string problem;
        // Exceptions become a problem text, so they are reported with the size they belong to.
        try {
            problem = Shoot(request, device, data, fatal, errors);
        } catch (const std::exception& failure) {
            problem = failure.what();
        }
        if (!problem.empty()) {
            errors << "mergeway: --screenshots " << device.Name() << ": " << problem << "\n";
            return 1;
        }
        out << (request.directory / (device.Name() + ".png")).string() << "  safe area "
            << device.safeArea.ToString() << (device.description.empty() ? "" : "  " + device.description)
            << "\n";
    }
    return 0;
}

}  // namespace App
