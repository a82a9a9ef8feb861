#include "Game.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

#include "game/configs/ContentLoader.h"
#include "game/configs/LevelIndex.h"
#include "game/core/Tutorial.h"
#include "game/core/helpers/BoardJson.h"
#include "game/game_ui/UIAssets.h"
#include "game/game_ui/UIFactory.h"
#include "game/game_ui/panels/AdCard.h"
#include "game/game_ui/panels/GameSettingsWindowUI.h"
#include "game/installers/RemoteConfigApplier.h"
#include "game/locale/LocalePreference.h"
#include "game/locale/LocaleTag.h"
#include "game/services/BrevokApp.h"
#include "game/services/DataDirectory.h"
#include "game/themes/ScreenBackground.h"

namespace App {

namespace {

constexpr int kFrameRate = 60;

std::unique_ptr<Services::LocalBrevokSdk> MakeSdk(const Game::Options& options, Engine::IKeyValueStore& store,
                                                  const std::unique_ptr<Engine::IPlatform>& platform) {
    Services::LocalSdkSettings settings =
        Services::LocalSdkSettings::Load(options.assetsDirectory / "settings.json");
    settings.noAds = options.noAds;
    Services::LocalBrevokSdk::Clock clock;
    // Advertisements count real time, whatever the time scale.
    clock.seconds = [&platform] { return platform->Loop().Time().realtimeSinceStartup; };
    auto sdk = std::make_unique<Services::LocalBrevokSdk>(
        settings, options.remoteConfig.GameConfig(),
        [directory = options.dataDirectory] { return Services::OpenAnalyticsSink(directory); }, store,
        std::move(clock));
    if (!options.level)
        Services::BrevokApp::Init(*sdk, settings);
    return sdk;
}

}  // namespace

Game::Game(std::unique_ptr<Engine::IPlatform> platform, Engine::Input& input, Engine::IKeyValueStore& store,
           Options options)
    : _input(input),
      _store(store),
      _options(std::move(options)),
      _debugSettings(Services::DebugSettings::Load(_options.assetsDirectory / "settings.json")),
      _window(dynamic_cast<Engine::GlfwPlatform*>(platform.get())),
      _themes(Themes::ThemesConfig::Load(_options.assetsDirectory / "themes")),
      _localization(Locale::Localization::LoadDirectory(_options.assetsDirectory / "locales")),
      _motion(store, Services::MotionPreference::SystemPrefersReducedMotion(), _options.reducedMotion),
      _themePreference(store, Services::ThemePreference::SystemPrefersDark()),
      _sdk(MakeSdk(_options, store, _platform)),
      _projectInstaller(_options.assetsDirectory, _themes, *_sdk),
      _network(_webClient, Services::NetworkSettings::Load(_options.assetsDirectory / "settings.json")),
      _platform(std::move(platform)) {
    // Should anything below throw, the members go in reverse order, the platform before the UI and the
    // renderer that hang on its loop: they let go of it first, as in the destructor.
    struct ReleaseOnThrow {
        Game& game;
        bool constructed = false;
        ~ReleaseOnThrow() {
            if (!constructed)
                game.ReleasePlatform();
        }
    } guard{*this};
    // Reduced motion plays every tween without overshoot, from the moment the player turns it on.
    _tweens.SetPlainEasing(_motion.Reduced());
    _motion.Changed.Subscribe([this](bool reduced) { _tweens.SetPlainEasing(reduced); });
    Engine::FrameLoop& loop = _platform->Loop();
    _updateStep = loop.AddUpdateStep([this](const Engine::FrameTime& time) {
        _tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
        _scene.Update(time.deltaTime);
        // A resized window frames the board again.
        if (_installer)
            _installer->LevelBuilder().KeepBoardInView();
        // The developer window draws over the frame at its end: while it is open every frame is drawn.
        if (IsDebugWindowOpen())
            _platform->Loop().RequestRedraw();
    });
    loop.SetInputHook([this](const Engine::FrameTime& time) { OnInput(time); });
    loop.SetTargetFrameRate(_options.unpaced ? -1 : kFrameRate);
    if (_window != nullptr) {
#ifndef __EMSCRIPTEN__
        // Glyphs baked by an earlier start are read back rather than baked again before the first board.
        if (auto cache = Services::ResolveCacheDirectory())
            _renderAssets.Fonts().SetCacheDirectory(*cache / "glyphs");
#endif
        _renderer = std::make_unique<Engine::Renderer>(_renderAssets);
        _renderer->Attach(*_platform, _scene);
    } else {
        // Without a window text is laid out (the UI's geometry, what a window would draw) but never drawn.
        _renderAssets.Fonts().SetLayoutOnly(true);
    }
    // The UI lays out after the tweens and components have moved it, and takes presses on its panels.
    _ui = std::make_unique<Engine::UI::UISystem>(_renderAssets);
    _ui->Attach(*_platform, _input);
    if (_options.safeArea)
        _debugSettings.safeArea = _options.safeArea;
    if (_options.developerTools)
        _debugSettings.developerTools = true;
    _ui->SetSafeAreaInsets(_debugSettings.safeArea);
    if (_renderer)
        _renderer->AddScreenLayer(*_ui);
    else
        _headlessRedraws = std::make_unique<Engine::HeadlessRedraws>(
            *_platform, _scene, std::vector<Engine::IScreenLayer*>{_ui.get()});
    // The first frame shows the start theme's background.
    Services::Settings& settings = _projectInstaller.Settings();
    // The main theme is the light or dark one the player prefers; --theme overrides it for the run.
    settings.SetTheme(_themePreference.MainTheme(settings.DefaultTheme(), _themes.darkTheme));
    if (!_options.theme.empty()) {
        std::shared_ptr<Themes::Theme> theme = _themes.Find(_options.theme);
        if (!theme) {
            std::string names;
            for (const auto& shipped : _themes.themes)
                names += (names.empty() ? "" : ", ") + shipped->Name();
            throw std::invalid_argument("--theme: no theme is named '" + _options.theme + "' (" + names +
                                        ")");
        }
        settings.SetTheme(theme);
    }
    std::optional<std::string> locale;
    if (!_options.locale.empty()) {
        locale = Locale::MatchLocale(_options.locale, _localization.Tags());
        if (!locale) {
            std::string tags;
            for (const std::string& tag : _localization.Tags())
                tags += (tags.empty() ? "" : ", ") + tag;
            throw std::invalid_argument("--locale: no locale table serves '" + _options.locale + "' (" +
                                        tags + ")");
        }
    }
    Locale::ApplyStartLocale(_localization, _store, locale, Locale::SystemPreferences());
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
    OnThemeChanged(settings.Theme());
    ShowLoadingScreen();
    // The remote configuration on the network, when there is an address for it: the game scene waits
    // for it (within its time-out) and applies whatever the fetch settles on.
    if (!_network.Settings().remoteConfigUrl.empty())
        _remoteFetch =
            Services::RemoteConfigFetch::Run(_webClient, _network.Settings(), _store, _sdk->GameConfig(),
                                             &Installers::RemoteConfigApplier::IgnoredTexts);
    guard.constructed = true;
}

void Game::ApplyFetchedConfig() {
    if (!_remoteFetch.IsValid())
        return;
    Services::BrevokGameConfig fetched = std::move(_remoteFetch.Result());
    _remoteFetch = {};
    _sdk->SetGameConfig(std::move(fetched));
    _projectInstaller.ReapplySettings(*_sdk);
}

void Game::Compose() {
    ApplyFetchedConfig();
    Installers::GameInstaller::Context context;
    context.assetsDirectory = _options.assetsDirectory;
    context.platform = _platform.get();
    context.input = &_input;
    context.store = &_store;
    context.scene = &_scene;
    context.templates = &_templates;
    context.tweens = &_tweens;
    context.textures = &_renderAssets.Textures();
    context.rendererData = &_renderAssets.Pipeline();
    context.settings = &_projectInstaller.Settings();
    context.themes = &_themes;
    context.gameConfig = _sdk.get();
    context.sdk = _sdk.get();
    context.network = &_network;
    context.rumble = _options.rumble;
#ifndef __EMSCRIPTEN__
    // The catalogue's headers are read back from the index rather than from every level file.
    if (auto cache = Services::ResolveCacheDirectory())
        context.levelIndexFile = Configs::LevelIndex::FileFor(
            *cache, _options.assetsDirectory / Configs::ContentLoader::LevelsFolder);
#endif
    // Only a windowed game sends the player to a browser; a headless run logs that nothing opens.
    if (_window != nullptr) {
        context.urlOpener = &_urlOpener;
        _sdk->SetUrlOpener(&_urlOpener);
    }
    context.storePageLink =
        Services::StorePageSettings::Load(_options.assetsDirectory / "settings.json").PageLink();
    context.assist = Services::AssistSettings::Load(_options.assetsDirectory / "settings.json");
    if (_options.clips.valid()) {
        std::promise<std::shared_ptr<Engine::ClipLibrary>> clips;
        clips.set_value(_options.clips.get());
        context.clips = clips.get_future();
    }
    context.practiceLevel = _options.level;
    context.developerTools = _debugSettings.developerTools;
    context.toggleDebugWindow = [this] { ToggleDebugWindow(); };
    context.localization = &_localization;
    context.motion = &_motion;
    context.themePreference = &_themePreference;
    context.chooseLocale = [this](const std::string& tag) {
        Locale::StoreChosenLocale(_localization, _store, tag);
    };
    if (_options.unpaced)
        context.setTargetFrameRate = [](int) {};
    context.sprites = &_ui->Sprites();
    context.fonts = &_renderAssets.Fonts();
    context.uiTemplates = &*_uiTemplates;
    GameUI::UIFactory* uiFactory = nullptr;
    context.uiFactory =
        [this, &uiFactory](const GameUI::PanelContext& panels) -> std::unique_ptr<GameUI::IUIFactory> {
        auto factory = std::make_unique<GameUI::UIFactory>(*_ui, _templates, *_uiTemplates, panels);
        factory->SetDeveloperTools(_debugSettings.developerTools);
        uiFactory = factory.get();
        return factory;
    };
    _installer = std::make_unique<Installers::GameInstaller>(std::move(context));
    Installers::GameInstaller& installer = *_installer;
    _installer->UIManager().SetTutorialFactory([&installer, uiFactory](std::vector<Engine::Vector2Int> swipes)
                                                   -> std::unique_ptr<CoreMechanic::UIManager::ITutorial> {
        return std::make_unique<CoreMechanic::Tutorial>(installer.Input(), std::move(swipes),
                                                        installer.EntitiesManager(), *uiFactory);
    });
}

void Game::ShowLoadingScreen() {
    _uiTemplates = GameUI::LoadUIAssets(_options.assetsDirectory, *_ui, _templates, _localization);
    if (_options.settingsWindow)
        _uiTemplates->gameSettingsUI = GameUI::Panels::GameSettingsWindowUI::kTemplate;
    _loadingObject = _templates.TryInstantiate("loadingScreen");
    if (!_loadingObject)
        return;
    if (const std::shared_ptr<Engine::UI::Canvas> canvas =
            _loadingObject->GetComponentInChildren<Engine::UI::Canvas>(true)) {
        canvas->SetReferenceHeight(GameUI::UIFactory::kReferenceHeight);
        _ui->AddCanvas(canvas);
    }
    _loadingScreen = _loadingObject->GetComponent<GameUI::Panels::LoadingScreen>().get();
    if (_loadingScreen == nullptr)
        return;
    GameUI::PanelContext context;
    context.settings = &_projectInstaller.Settings();
    // A practice run starts no SDK: there is nothing to wait for.
    if (!_options.level)
        context.sdkProgress = [sdk = _sdk.get()] { return sdk->Progress(); };
    _loadingScreen->Construct(context);
    if (_options.loadingTime)
        _loadingScreen->minLoadingTime = *_options.loadingTime;
    _loadingShownAt = _platform->Loop().Time().realtimeSinceStartup;
}

void Game::StartGame() {
    _started = true;
    if (_loadingObject && !_loadingObject->IsDestroyed())
        _loadingObject->Destroy();
    _loadingObject = nullptr;
    _loadingScreen = nullptr;
    Installers::GameInstaller& installer = *_installer;
    _installer->Initialize();

    // The local SDK's advertisements, on a canvas over everything.
    _adCard = _templates.Instantiate(GameUI::Panels::AdCard::kTemplate);
    if (const std::shared_ptr<Engine::UI::Canvas> canvas =
            _adCard->GetComponentInChildren<Engine::UI::Canvas>(true)) {
        canvas->SetReferenceHeight(GameUI::UIFactory::kReferenceHeight);
        _ui->AddCanvas(canvas);
    }
    _adCard->GetComponent<GameUI::Panels::AdCard>()->Construct(*_sdk, &installer.Input(), &_localization);
}

Game::~Game() {
    // Waiting tasks end here, with everything they touch still in place.
    if (_installer)
        _installer->Shutdown();
#if MERGEWAY_DEBUG_WINDOW
    if (_imgui) {
        _platform->Loop().RemoveEndOfFrameStep(_debugWindowStep);
        _window->SetKeyFilter({});
        _input.SetPressClaimer({});
    }
    _debugWindow.reset();
    _imgui.reset();
#endif
    // Before the input it locks goes.
    if (_adCard && !_adCard->IsDestroyed())
        _adCard->Destroy();
    _stats.reset();
    _script.reset();
    _autoplayer.reset();
    _sdk->SetUrlOpener(nullptr);
    ReleasePlatform();
    _errorNotice.reset();
    _installer.reset();
    _projectInstaller.Settings().ThemeChanged.Unsubscribe(_themeSubscription);
}

void Game::ReleasePlatform() {
    if (_renderer && _ui)
        _renderer->RemoveScreenLayer(*_ui);
    if (_ui)
        _ui->Detach();
    _renderer.reset();
    _headlessRedraws.reset();
    _remoteFetch = {};
    _platform.reset();
}

void Game::PlayScript(Script script, std::ostream& errors) {
    _script = std::make_unique<ScriptPlayer>(std::move(script), _input, *_platform, _window, errors);
    _script->SetUI(_ui.get());
    _script->SetBoard([this] {
        if (!_installer)
            return std::string("null");
        const CoreMechanic::BoardAssist& assist = _installer->BoardAssist();
        return CoreMechanic::BoardJson(assist.History().Current(), assist.StageWon()).dump();
    });
    if (_window != nullptr && _keepFrames)
        _script->SetKeepFrames(true);
}

void Game::Autoplay(int64_t levels, bool accept) {
    _autoplayer = std::make_unique<Autoplayer>(levels, accept, _input, *_platform);
}

void Game::MeasureFrames() {
    _stats = std::make_unique<FrameStats>(_platform->Loop());
}

void Game::KeepFrames() {
    if (_window == nullptr)
        return;
    _window->SetKeepLastFrame(true);
    _keepFrames = true;
    if (_script)
        _script->SetKeepFrames(true);
}

int64_t Game::Run(std::optional<int64_t> frames) {
    const int64_t start = _framesRun;
    while ((!frames || _framesRun - start < *frames) && StepFrame()) {
    }
    return _framesRun - start;
}

bool Game::StepFrame() {
    if (!_platform->StepFrame())
        return false;
    if (_remoteFetch.IsValid() && !_remoteFetch.IsCompleted()) {
        // The game has not begun while it waits for its remote configuration: these frames are not
        // counted, and a headless run gives the request the CPU between them.
        if (_window == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    ++_framesRun;
    if (_stats)
        _stats->MarkFramePresented(_framesRun);
    if (!_installer && (!_remoteFetch.IsValid() || _remoteFetch.IsCompleted())) {
        Compose();
        // The screen has been up while the game was composed: that time counts towards its minimum.
        if (_loadingScreen != nullptr)
            _loadingScreen->minLoadingTime = std::max(
                0.0f,
                _loadingScreen->minLoadingTime -
                    static_cast<float>(_platform->Loop().Time().realtimeSinceStartup - _loadingShownAt));
    }
    // The loading screen reports when it has shown the way to the game.
    if (_installer && !_started && (_loadingScreen == nullptr || _loadingScreen->Activated()))
        StartGame();
    if (!_boardMarked && _installer && _installer->LevelManager().BoardsSetUp() > 0) {
        _boardMarked = true;
        if (_stats)
            _stats->MarkBoardBuilt();
    }
    return !((_window == nullptr || _options.endWithScript) && _script && _script->Finished());
}

void Game::ShowError(const std::string& message) {
    if (_errorNotice)
        return;
#ifdef __EMSCRIPTEN__
    constexpr ErrorNotice::Host kHost = ErrorNotice::Host::Page;
#else
    constexpr ErrorNotice::Host kHost = ErrorNotice::Host::Window;
#endif
    _errorNotice = std::make_unique<ErrorNotice>(_scene, message, &_localization, kHost);
    if (_installer) {
        _errorLock = std::make_shared<GameInput::InputLock>();
        _installer->Input().AddRestriction(_errorLock);
    }
}

void Game::ToggleDebugWindow() {
#if MERGEWAY_DEBUG_WINDOW
    if (_window == nullptr || !_installer) {
        Engine::Log::Warning("the developer window needs a window; this run has none");
        return;
    }
    if (!_imgui) {
        // Made when first asked for, so a player's game never pays for it.
        _imgui = std::make_unique<Engine::ImGuiLayer>(*_window);
        DebugTools::DebugWindow::Collaborators parts;
        parts.jumps = &_installer->DebugJumps();
        parts.levelManager = &_installer->LevelManager();
        parts.timeScaler = &_installer->TimeScaler();
        parts.settings = &_projectInstaller.Settings();
        parts.themes = &_themes;
        _debugWindow = std::make_unique<DebugTools::DebugWindow>(parts);
        _debugWindowStep = _platform->Loop().AddEndOfFrameStep([this](const Engine::FrameTime&) {
            if (_debugWindow->IsOpen())
                _imgui->Frame([this] { _debugWindow->Draw(); });
        });
        // Presses on the window and typing into it never reach the board or the panels.
        Engine::UI::UISystem* ui = _ui.get();
        _input.SetPressClaimer([this, ui](Engine::Vector2 position) {
            return IsDebugWindowOpen() && _imgui->WantsPointer() ? true : ui->ClaimPress(position);
        });
        _window->SetKeyFilter([this] { return IsDebugWindowOpen() && _imgui->WantsKeyboard(); });
    }
    _debugWindow->Toggle();
    // The frame after a toggle is drawn, so a closed window leaves no picture of itself behind.
    _platform->Loop().RequestRedraw();
    Engine::Log::Info(_debugWindow->IsOpen() ? "developer window open" : "developer window closed");
#else
    Engine::Log::Warning("the developer window is not in this build");
#endif
}

bool Game::IsDebugWindowOpen() const {
#if MERGEWAY_DEBUG_WINDOW
    return _debugWindow && _debugWindow->IsOpen();
#else
    return false;
#endif
}

void Game::OnInput(const Engine::FrameTime& time) {
    if (_window != nullptr)
        _window->FeedPendingInput();
    else
        _input.BeginFrame();
    if (_script)
        _script->Update(time);
    if (_autoplayer)
        _autoplayer->Update(time, _installer.get(), _ui.get());
    if (_stats)
        _stats->MarkInputEnd();
}

void Game::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    if (_renderer)
        _renderer->SetClearColor(Themes::ScreenBackground(*theme));
}

}  // namespace App
