// mergeway on the web: the game in the page's canvas (web/index.html), one frame per animation frame
// of the browser and no threads. The page reads the game's state through the few functions exported
// below (web/mergeway.js turns them into window.mergeway).

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/net/BrowserFetch.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/store/BrowserLocalStorage.h"
#include "engine/store/LocalStorageStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreError.h"

#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/core/board/Block.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/LevelFile.h"
#include "game/locale/LocaleFonts.h"
#include "game/services/WebVibrator.h"
#include "game/sounds/SoundsAhead.h"

#include "CommandLine.h"
#include "FatalErrors.h"
#include "Game.h"
#include "ScriptPlayer.h"

namespace {

// Where the page's preloaded files are (see cmake/Web.cmake): the shipped data, and a folder of
// the page's own memory for what the game writes beside its progress.
constexpr const char* kAssetsDirectory = "/assets";
constexpr const char* kDataDirectory = "/data";
// The listing of the locales' own fonts (cmake/web_fonts.py), and where they are fetched to.
constexpr const char* kLocaleFontsListing = "/fonts/locale-fonts.json";
constexpr const char* kLocaleFontsDirectory = "/fonts";
// The page's localStorage item that holds the progress store.
constexpr const char* kProgressItem = "mergeway/progress";

// Everything that lives as long as the page: the main loop outlives main().
struct WebSession {
    // Progress in the page's localStorage, kept across reloads; in memory for this page only where
    // the browser refuses storage (a private window may).
    std::unique_ptr<Engine::BrowserLocalStorage> storage;
    std::unique_ptr<Engine::IKeyValueStore> store;
    Engine::Input input;
    // The phone's vibrator, which the game's haptics rumble.
    Services::WebVibrator vibrator;
    App::FatalErrors fatal{std::cerr};
    std::unique_ptr<App::Game> game;
    // The CJK locales' fonts, fetched from the site when such a locale is chosen.
    Engine::Net::BrowserFetch fetch;
    std::unique_ptr<Locale::LocaleFonts> localeFonts;
    std::string localeFont;  // the locale font the text is drawn with; empty: the page's data's
    Engine::SubscriptionHandle stopped;
    std::string lastAnswer;  // the text an exported function last returned
    bool hidden = false;     // the main loop is paused while the page is hidden
};

WebSession* Session() {
    static WebSession* session = nullptr;
    if (session == nullptr)
        session = new WebSession();
    return session;
}

// Tells the page, which shows the message over the canvas ("error", "ended") or beside it ("notice").
void ReportToPage(const char* kind, const std::string& message) {
    EM_ASM(
        {
            if (window.mergewayPage)
                window.mergewayPage.report(UTF8ToString($0), UTF8ToString($1));
        },
        kind, message.c_str());
}

void OpenStore(WebSession& session) {
    try {
        session.storage = std::make_unique<Engine::BrowserLocalStorage>();
        session.store = std::make_unique<Engine::LocalStorageStore>(*session.storage, kProgressItem);
        return;
    } catch (const Engine::StoreError& error) {
        std::cerr << "mergeway: progress is kept for this page only: " << error.what() << "\n";
        ReportToPage("notice",
                     "This browser does not let the game save: progress lasts until the page is closed.");
    }
    session.storage.reset();
    session.store = std::make_unique<Engine::MemoryStore>();
}

// Sounds are synthesised when first played, and the web has one thread: the ones the player is about
// to hear are made ahead in slices, a large share of the frame while the loading screen shows and a
// small one during play, so that none stops a frame when it first plays.
constexpr double kSoundsAheadLoadingSeconds = 0.030;
constexpr double kSoundsAheadPlayingSeconds = 0.003;

void MakeSoundsAhead(const App::Game& game) {
    if (!game.IsComposed())
        return;
    const Installers::GameInstaller& installer = *game.Installer();
    Sounds::SoundsAhead(installer.Clips(), &installer.AudioDevice())
        .Make(installer.Settings().Theme().get(),
              game.BoardShown() ? kSoundsAheadPlayingSeconds : kSoundsAheadLoadingSeconds,
              [] { return emscripten_get_now() / 1000.0; });
}

// The renderer builds each program the first time something draws with it (a merge's particles, a
// trail); on the board at rest the rest are built ahead, one a frame.
void MakeProgramsAhead(App::Game& game) {
    Engine::Renderer* renderer = game.Renderer();
    if (renderer != nullptr && game.BoardShown() && game.IsComposed() &&
        !game.Installer()->EntitiesManager().IsSwiping())
        renderer->MakeProgramAhead();
}

// The chosen locale's own font, once it has arrived, draws its text from the next frame on; until then
// the text falls back to the fonts of the page's data.
void UpdateLocaleFont(WebSession& session) {
    App::Game& game = *session.game;
    if (!session.localeFonts)
        return;
    if (std::optional<std::string> font = session.localeFonts->Update(game.Locales().Current())) {
        game.Fonts().Register(std::string(Engine::FontLibrary::kCjkFont), *font);
        session.localeFont = *font;
        game.Platform().Loop().RequestRedraw();
    }
}

void StepFrame(void*) {
    WebSession& session = *Session();
    bool running = false;
    try {
        MakeSoundsAhead(*session.game);
        MakeProgramsAhead(*session.game);
        UpdateLocaleFont(session);
        running = session.game->StepFrame();
    } catch (const std::exception& error) {
        session.fatal.Report(error.what());
    }
    if (running)
        return;
    emscripten_cancel_main_loop();
    // Everything the game saves is saved as it changes; ending it frees the frames still waiting.
    session.game.reset();
    ReportToPage("ended", "The game has ended. Reload the page to play again.");
}

}  // namespace

extern "C" {

// {"ready":bool,"frames":N,"framesDrawn":N,"levelsPlayed":N,"stage":N,"level":name,"swiping":bool,"blocks":[[x,y,v]],
//  "locale":tag,"localeFont":path}:
// ready once the game's first board is built; levelsPlayed is the number the level caption shows,
// stage the stage being played in the level, swiping whether a swipe is being resolved, blocks the
// board's blocks (cell and value) in cell order; framesDrawn the frames that drew (draw on demand: a
// board at rest leaves the canvas as it is); locale the chosen locale, localeFont the file of its own
// font once it has arrived (empty before, and for a locale without one).
EMSCRIPTEN_KEEPALIVE const char* mergeway_state() {
    WebSession& session = *Session();
    nlohmann::json state = {{"ready", false}, {"frames", 0}};
    if (const App::Game* game = session.game.get()) {
        state["frames"] = game->FramesRun();
        state["framesDrawn"] = game->Platform().Loop().FramesDrawn();
        state["ready"] = game->BoardShown();
        state["locale"] = game->Locales().Current();
        state["localeFont"] = session.localeFont;
        if (game->IsComposed()) {
            state["levelsPlayed"] = CoreMechanic::Stats::LevelsPlayed();
            const Installers::GameInstaller& installer = *game->Installer();
            state["stage"] = installer.LevelManager().CurrentStage();
            const auto& level = installer.LevelManager().CurrentLevel();
            state["level"] = level ? level->Name() : "";
            const CoreMechanic::EntitiesManager& board = installer.EntitiesManager();
            state["swiping"] = board.IsSwiping();
            std::vector<std::array<int32_t, 3>> blocks;
            for (const auto& block : board.Blocks())
                blocks.push_back({block->PositionInGrid.x, block->PositionInGrid.y, block->Value()});
            std::sort(blocks.begin(), blocks.end());
            state["blocks"] = blocks;
        }
    }
    session.lastAnswer = state.dump();
    return session.lastAnswer.c_str();
}

// Whether a stage is being played: the board is built and takes swipes (the level panel's restart
// button is enabled), not a menu or a screen between levels. The page keeps the screen awake then.
EMSCRIPTEN_KEEPALIVE int mergeway_playing() {
    const App::Game* game = Session()->game.get();
    return game != nullptr && game->BoardShown() && game->IsComposed() &&
           game->Installer()->UIManager().IsRestartInteractable();
}

// The page is hidden (1) or shown again (0): no frame runs while it is hidden, and the first frame
// after it runs as one frame of the longest step the game takes, not as the time it was away.
// Before the main loop runs, and after the game ended, there is nothing to pause.
EMSCRIPTEN_KEEPALIVE void mergeway_set_hidden(int hidden) {
    WebSession& session = *Session();
    if (!session.game || session.hidden == (hidden != 0))
        return;
    session.hidden = hidden != 0;
    if (session.hidden)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

// The visible UI elements, as the script command ui-tree writes them.
EMSCRIPTEN_KEEPALIVE const char* mergeway_ui_tree() {
    WebSession& session = *Session();
    session.lastAnswer = session.game ? App::ScriptPlayer::UITreeJson(session.game->UI()) : "{}";
    return session.lastAnswer.c_str();
}

}  // extern "C"

// The page's address may carry a few of the game's options (web/page.js hands them over as
// arguments): loading-time, theme, locale, seed, no-ads, safe-area, and level (a preloaded level file, e.g.
// /assets/levels/Level_030.json). They are checked as on the command line.
std::optional<App::Game::Options> OptionsFromArguments(int argc, char** argv) {
    auto parsed = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<App::CommandLineError>(&parsed)) {
        ReportToPage("error", "The page's address has an option the game cannot take: " + error->message);
        return std::nullopt;
    }
    const auto& given = std::get<App::GameOptions>(parsed);
    App::Game::Options options;
    options.assetsDirectory = kAssetsDirectory;
    options.dataDirectory = kDataDirectory;
    options.loadingTime = given.loadingTime;
    options.theme = given.theme.value_or("");
    options.locale = given.locale.value_or("");
    options.reducedMotion = given.reducedMotion;
    options.noAds = given.noAds;
    options.safeArea = given.safeArea;
    options.rumble = &Session()->vibrator;
    if (given.seed)
        Engine::Random::Global().SetState(*given.seed);
    if (given.level) {
        try {
            options.level = CoreMechanic::Map::LevelFile::Load(*given.level);
        } catch (const std::exception& error) {
            ReportToPage("error", "level " + given.level->string() + ": " + error.what());
            return std::nullopt;
        }
        if (options.level->Grids().empty()) {
            ReportToPage("error", "level " + given.level->string() + ": the level has no stages");
            return std::nullopt;
        }
        for (const CoreMechanic::Map::LevelGrid& stage : options.level->Grids())
            if (std::string problem = CoreMechanic::Map::LevelGrid::SizeProblem(stage.Size());
                !problem.empty()) {
                ReportToPage("error",
                             "level " + given.level->string() + ": " + stage.Name() + ": " + problem);
                return std::nullopt;
            }
    }
    return options;
}

int main(int argc, char** argv) {
    WebSession& session = *Session();
    std::optional<App::Game::Options> parsed = OptionsFromArguments(argc, argv);
    if (!parsed)
        return 2;
    OpenStore(session);
    try {
        App::Game::Options options = std::move(*parsed);
        Engine::GlfwPlatform::Options window;
        window.title = "Mergeway";
        auto platform = std::make_unique<Engine::GlfwPlatform>(window, &session.input);
        session.game = std::make_unique<App::Game>(std::move(platform), session.input, *session.store,
                                                   std::move(options));
        session.localeFonts = std::make_unique<Locale::LocaleFonts>(
            Locale::LocaleFonts::ReadListing(kLocaleFontsListing), session.fetch, kLocaleFontsDirectory);
    } catch (const std::exception& error) {
        std::cerr << "mergeway: " << error.what() << "\n";
        ReportToPage("error", std::string("The game could not start: ") + error.what());
        return 1;
    }
    // An error that stops the game is shown over the board; the page stays as it is.
    session.stopped = session.fatal.Stopped.Subscribe([&session](const std::string& message) {
        if (session.game)
            session.game->ShowError(message);
        ReportToPage("error", message);
    });
    // The browser calls StepFrame once per animation frame; main returns and the page lives on.
    emscripten_set_main_loop_arg(StepFrame, nullptr, 0, false);
    return 0;
}
