#pragma once
// The running game: the engine side (platform and frame loop, renderer, tweens, scene, templates,
// render assets) and the composition root on top of it. The application-wide installer (settings) is
// made at construction, so the first frame shows the start theme's background at once; the game
// scene's installer is made after that first frame, and its game loop plays from then on. A script,
// frame measurements and a kept last frame are the app's own additions.
//
// An error that stops the game (in the game loop or any detached task) goes to the tasks' unobserved-
// error handler, which main turns into an error line and a non-zero exit (FatalErrors); ShowError puts
// it over the board in a window.
//
// Ownership: the game owns the platform. Shutting down fires the game's token first (the loop ends),
// then the renderer and the platform go (its frame loop frees the frames of tasks still waiting while
// everything they touch still exists), then the installers.

#include <cstdint>
#include <filesystem>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/input/Input.h"
#include "engine/net/WebClient.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/HeadlessRedraws.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UISystem.h"

#include "game/core/map/Level.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/UITemplatesConfig.h"
#include "game/game_ui/panels/LoadingScreen.h"
#include "game/installers/GameInstaller.h"
#include "game/installers/ProjectInstaller.h"
#include "game/locale/Localization.h"
#include "game/services/DebugSettings.h"
#include "game/services/Haptics.h"
#include "game/services/LocalBrevokSdk.h"
#include "game/services/MotionPreference.h"
#include "game/services/NetworkHelper.h"
#include "game/services/RemoteConfigFetch.h"
#include "game/services/RemoteConfigFile.h"
#include "game/services/StorePageSettings.h"
#include "game/services/ThemePreference.h"
#include "game/services/UrlOpener.h"
#if defined(__EMSCRIPTEN__)
#include "game/services/WebUrlOpener.h"
#endif
#include "game/themes/ThemesConfig.h"

#if MERGEWAY_DEBUG_WINDOW
#include "engine/debug_ui/ImGuiLayer.h"

#include "game/debug/DebugWindow.h"
#endif

#include "Autoplayer.h"
#include "ErrorNotice.h"
#include "FrameStats.h"
#include "Script.h"
#include "ScriptPlayer.h"

namespace App {

class Game {
public:
    struct Options {
        std::filesystem::path assetsDirectory;
        // The shipped theme to start in (the settings' theme when empty).
        std::string theme;
        // The locale to speak for the run, a tag or POSIX name the tables are matched against (the
        // stored choice, else the system's, when empty).
        std::string locale;
        // Reduced motion for the run, whatever the settings say.
        bool reducedMotion = false;
        // Practice: play this level over and over instead of the sequence.
        std::shared_ptr<CoreMechanic::Map::Level> level;
        // Frames run as fast as they can (no frame-rate request): for measurements.
        bool unpaced = false;
        // The game's clips when they are being made elsewhere; made when the game is composed otherwise.
        std::shared_future<std::shared_ptr<Engine::ClipLibrary>> clips;
        // The remote game configuration (the local SDK layer's file).
        Services::RemoteConfigFile remoteConfig;
        // Where the local SDK keeps analytics.db.
        std::filesystem::path dataDirectory;
        // No advertisement is available.
        bool noAds = false;
        // The loading screen's minimum time in seconds (its template's when unset); 0 shows the game
        // as soon as it is composed.
        std::optional<float> loadingTime;
        // The screen's safe area as insets from its edges (debug.safeArea of the settings when unset).
        std::optional<Engine::UI::SafeAreaInsets> safeArea;
        // The developer tools are on (whatever debug.developerTools of the settings says).
        bool developerTools = false;
        // The settings button opens the pausing settings window in place of the sliding panel.
        bool settingsWindow = false;
        // A windowed run ends, as a headless one does, when its script has ended.
        bool endWithScript = false;
        // What the haptics rumble, outliving the game; null: nothing (GLFW 3.3 offers no gamepad
        // rumble, so only the web build has a device: the Vibration API).
        Services::IRumbleDevice* rumble = nullptr;
    };

    // Reads the themes and settings and makes the renderer. `input` is the Input the platform feeds;
    // it and the store must outlive the game. Throws what the loaders throw.
    Game(std::unique_ptr<Engine::IPlatform> platform, Engine::Input& input, Engine::IKeyValueStore& store,
         Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine::IPlatform& Platform() const { return *_platform; }
    // The windowed platform, or null in a headless run.
    Engine::GlfwPlatform* Window() const { return _window; }

    // Plays the script from the next frame on; error lines go to `errors`.
    void PlayScript(Script script, std::ostream& errors);
    // Plays `levels` levels by itself from the next frame on, then quits (Autoplayer).
    void Autoplay(int64_t levels, bool accept);
    const Autoplayer* Autoplaying() const { return _autoplayer.get(); }
    // Measures every frame from now on (FrameStats).
    void MeasureFrames();
    const FrameStats* Stats() const { return _stats.get(); }
    // A UI command of the script failed (tap-ui on nothing, wait-ui out of time).
    bool ScriptFailed() const { return _script && _script->Failed(); }
    // Null in a headless run.
    const Engine::Renderer* Renderer() const { return _renderer.get(); }
    Engine::Renderer* Renderer() { return _renderer.get(); }
    // Keeps every presented frame, for a screenshot at exit (window only).
    void KeepFrames();

    // Runs frames until quit is requested, the window is closed, `frames` frames have run, or
    // (headless) the script has ended; the game is composed after the first frame (throwing what the
    // loaders throw). Returns the number of frames run.
    int64_t Run(std::optional<int64_t> frames);
    // One frame of Run: false once the game should stop (quit requested, window closed, a headless
    // script ended). For platforms that call back once per frame (the web page).
    bool StepFrame();
    // Frames run so far (those waiting for the remote configuration not counted).
    int64_t FramesRun() const { return _framesRun; }
    // The first board has been built.
    bool BoardShown() const { return _boardMarked; }

    // The game has stopped on an error: shows it over the board and takes no more swipes.
    void ShowError(const std::string& message);

    // Opens the developer window, or closes it when it is open (the window's template calls it). A
    // headless run, or a build without the window, says in the log that there is none.
    void ToggleDebugWindow();
    bool IsDebugWindowOpen() const;

    bool IsComposed() const { return _installer != nullptr; }
    // Null before the game is composed.
    Installers::GameInstaller* Installer() const { return _installer.get(); }
    // The engine UI the panels live in.
    Engine::UI::UISystem& UI() const { return *_ui; }
    // The locale tables (the chosen one is Current()) and the fonts the game draws text with.
    const Locale::Localization& Locales() const { return _localization; }
    Engine::FontLibrary& Fonts() { return _renderAssets.Fonts(); }
    const Engine::Scene& GameScene() const { return _scene; }
    Services::LocalBrevokSdk& Sdk() const { return *_sdk; }
    // The developer settings in effect: the settings file's, with the command line's over them.
    const Services::DebugSettings& DebugSettings() const { return _debugSettings; }

private:
    // The UI and the renderer let go of the platform's loop, then the platform goes (with the frames
    // of the tasks still waiting on it).
    void ReleasePlatform();
    void Compose();
    // The loading screen on its own canvas, shown from the first frame until the game is ready.
    void ShowLoadingScreen();
    // The loading screen has finished: it goes, and the game loop starts.
    void StartGame();
    void ApplyFetchedConfig();
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    void OnInput(const Engine::FrameTime& time);

    Engine::Input& _input;
    Engine::IKeyValueStore& _store;
    Options _options;
    Services::DebugSettings _debugSettings;
    Engine::GlfwPlatform* _window;

    Themes::ThemesConfig _themes;
    // The player's texts; outlives the scene, whose labels listen to it.
    Locale::Localization _localization;
    Services::MotionPreference _motion;
    Services::ThemePreference _themePreference;
    // Started at once (not in a practice run, which keeps no analytics); it hands out the remote
    // configuration the installers apply.
    std::unique_ptr<Services::LocalBrevokSdk> _sdk;
    Installers::ProjectInstaller _projectInstaller;
    // Web requests outlive nothing they touch: each transfer keeps the client's libcurl state alive.
    Engine::Net::WebClient _webClient;
    Services::NetworkHelper _network;
#if defined(__EMSCRIPTEN__)
    Services::WebUrlOpener _urlOpener;
#else
    Services::DesktopUrlOpener _urlOpener;
#endif
    // The remote configuration being fetched; empty when there is no address or once it is applied.
    Engine::Task<Services::BrevokGameConfig> _remoteFetch;

    Engine::TweenRunner _tweens;
    Engine::TweenRunner::ScopedCurrent _currentTweens{_tweens};
    Engine::RenderAssets _renderAssets;
    Engine::Scene _scene;
    Engine::TemplateRegistry _templates{_scene};
    std::unique_ptr<Engine::UI::UISystem> _ui;
    std::unique_ptr<Installers::GameInstaller> _installer;
    std::shared_ptr<Engine::GameObject> _adCard;
    std::optional<GameUI::UITemplatesConfig> _uiTemplates;
    std::shared_ptr<Engine::GameObject> _loadingObject;
    GameUI::Panels::LoadingScreen* _loadingScreen = nullptr;
    double _loadingShownAt = 0;
    bool _started = false;
    bool _boardMarked = false;
    int64_t _framesRun = 0;
    std::unique_ptr<ErrorNotice> _errorNotice;
    std::shared_ptr<GameInput::InputLock> _errorLock;

    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _updateStep;
    bool _keepFrames = false;

#if MERGEWAY_DEBUG_WINDOW
    // Made at the first toggle; drawn at the end of every frame while open.
    std::unique_ptr<Engine::ImGuiLayer> _imgui;
    std::unique_ptr<DebugTools::DebugWindow> _debugWindow;
    Engine::SubscriptionHandle _debugWindowStep;
#endif

    // Destroyed first, in this order, while everything their frames and hooks touch still exists.
    std::unique_ptr<Engine::IPlatform> _platform;
    std::unique_ptr<Engine::Renderer> _renderer;
    // Without a window: counts the frames a window would draw (FrameLoop::FramesDrawn).
    std::unique_ptr<Engine::HeadlessRedraws> _headlessRedraws;
    std::unique_ptr<ScriptPlayer> _script;
    std::unique_ptr<Autoplayer> _autoplayer;
    std::unique_ptr<FrameStats> _stats;
};

}  // namespace App
