/*
 * Builds the game's object graph in the constructor, in four steps that run once, and then hands
 * control to a detached game loop. The objects talk through references to each other and through
 * closures that capture the installer and read its members when called, so an object may be wired
 * to one that is made later. One cancellation source is shared by the input, the animators, the
 * undo and hint and the loop, and cancelling it ends the game. Theme animators are cached by theme
 * and handed out by reference to the level manager and the game modes.
 */
#include "game/installers/GameInstaller.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Random.h"
#include "engine/platform/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlaneCollider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include "game/core/board/EntityTemplates.h"
#include "game/core/game_modes/DefaultGameMode.h"
#include "game/core/game_modes/PracticeGameMode.h"
#include "game/core/game_modes/RewardedGameMode.h"
#include "game/core/solver/Solver.h"
#include "game/effects/EffectLibrary.h"
#include "game/game_ui/panels/PrimaryButton.h"
#include "game/game_ui/panels/ScreenVeil.h"
#include "game/installers/AssetReferences.h"
#include "game/installers/RemoteConfigApplier.h"
#include "game/installers/TimeScaler.h"
#include "game/services/MotionPreference.h"
#include "game/services/ThemePreference.h"
#include "game/sounds/SoundAssets.h"
#include "game/themes/ScreenBackground.h"
#include "game/themes/ThemeAnimator.h"
#include "game/themes/ThemeTextures.h"

namespace Installers {

namespace {

// Room the tween runner keeps so that stage changes do not allocate.
constexpr size_t kTweens = 500;
constexpr size_t kTweenSequences = 125;
// The ground the level animator's rays hit: the top of the board's slab.
constexpr float kGroundHeight = -0.5f;

// Turns a required pointer of the context into a reference, or stops the start with an error that
// names the member. A null store, for instance, gives "GameInstaller: the context has no store".
// Because it returns the reference, it can also be used inside an initialiser list.
template <typename T>
T& Require(T* value, const char* name) {
    if (value == nullptr)
        throw std::invalid_argument(std::string("GameInstaller: the context has no ") + name);
    return *value;
}

}  // namespace

// The store is checked in the initialiser list, ahead of the other pointers, because members are
// initialised before the body runs: the statistics bind to it, and the haptics member's default
// initialiser dereferences the same pointer later in declaration order. The context must stay
// declared before both.
GameInstaller::GameInstaller(Context context)
    : _context(std::move(context)), _stats(Require(_context.store, "store")) {
    Require(_context.platform, "platform");
    Require(_context.input, "input");
    Require(_context.scene, "scene");
    Require(_context.templates, "templates");
    Require(_context.tweens, "tweens");
    Require(_context.textures, "textures");
    Require(_context.settings, "settings");
    Require(_context.themes, "themes");
    Require(_context.gameConfig, "gameConfig");
    Require(_context.sprites, "sprites");
    Require(_context.fonts, "fonts");
    Require(_context.uiTemplates, "uiTemplates");
    // The room is reserved before any binding step hands the runner to an object that may start
    // tweens.
    _context.tweens->Reserve(kTweens, kTweenSequences);
    // The four steps cannot be reordered. The tools read the entity and icon configurations, the
    // services take the pools, camera and clips, and the flow takes nearly every service. An
    // exception in a step leaves the constructor, so the destructor's body does not run and only
    // the members already made are destroyed.
    BindConfigs();
    BindTools();
    BindServices();
    BindFlow();
}

// The token is cancelled first, while every member still exists. The handlers are then removed by
// hand because they capture this installer: the keyboard shortcuts are declared before the UI
// manager and the undo and hint, so they are destroyed after them, and a key press in between
// would reach a destroyed object.
GameInstaller::~GameInstaller() {
    Shutdown();
    if (_keys) {
        _keys->RestartPressed.Unsubscribe(_restartSubscription);
        _keys->QuitPressed.Unsubscribe(_quitSubscription);
        _keys->DebugWindowPressed.Unsubscribe(_debugWindowSubscription);
        _keys->UndoPressed.Unsubscribe(_undoKeySubscription);
        _keys->HintPressed.Unsubscribe(_hintKeySubscription);
        _keys->ConfirmPressed.Unsubscribe(_confirmSubscription);
    }
    // The preference belongs to the caller and outlives the installer, so a handler left on it
    // would run on a destroyed installer at the player's next light or dark choice.
    if (_context.themePreference != nullptr)
        _context.themePreference->Changed.Unsubscribe(_themeChoiceSubscription);
    if (_boardAssist) {
        _boardAssist->Undone.Unsubscribe(_undoneSubscription);
        _boardAssist->HintShown.Unsubscribe(_hintShownSubscription);
    }
}

// Loads the authored files first and then lets the remote configuration change the loaded copies
// in memory. Later steps keep references to these members, so they see the adjusted values.
void GameInstaller::BindConfigs() {
    const std::filesystem::path& assets = _context.assetsDirectory;
    const Services::BrevokGameConfig& remote = _context.gameConfig->GameConfig();
    _content = Configs::ContentLoader::Load(assets, *_context.themes, _context.levelIndexFile);
    _levelAnimationsConfig =
        Configs::LevelAnimationsConfig::Load(assets / "config" / "level-animations.json");
    _entitiesConfig = CoreMechanic::Entities::EntitiesConfig::Load(assets / "entities.json");
    _iconsConfig = GameUI::Panels::IconsConfig::Load(assets / "ui" / "icons.json");

    RemoteConfigApplier::ApplyLevels(remote, _content.levelsConfig, _content.allContent);
    RemoteConfigApplier::ApplyLevelAnimations(remote, _levelAnimationsConfig);
    RemoteConfigApplier::ApplyRewarded(remote, _content.rewardedConfig, *_context.themes,
                                       _content.allContent);

    Configs::LevelsConfig& levels = _content.levelsConfig;
    // The list is judged after the remote levels are applied, so what counts is the final list and
    // not the shipped one. A practice run plays its own level over and over and may start with an
    // empty list.
    if (!_context.practiceLevel && levels.DefaultLevels().empty())
        throw std::runtime_error("the levels configuration lists no ordinary level to play");
    // The template has to be registered before it can be instantiated by the same name. The
    // installer holds the owning pointer to the level object, while the levels configuration
    // receives only a raw one.
    CoreMechanic::Map::LevelObject::RegisterTemplate(*_context.templates, levels.PlatformTemplate());
    _levelObject = _context.templates->Instantiate(levels.PlatformTemplate())
                       ->GetComponent<CoreMechanic::Map::LevelObject>();
    levels.SetLevelObject(_levelObject.get());
}

// Prepares the scene objects, the audio and the pools. The order follows the template registry:
// the effect templates go in first, then the names are checked, then the entity templates are
// added, and only then do the pools receive the registry.
void GameInstaller::BindTools() {
    Engine::Scene& scene = *_context.scene;
    _camera = scene.CreateGameObject("Main Camera")->AddComponent<Engine::Camera>();
    auto ground = scene.CreateGameObject("Ground");
    ground->Transform().SetPosition({0, kGroundHeight, 0});
    ground->AddComponent<Engine::PlaneCollider>();
    // The textures the themes name are drawn, not shipped.
    if (_context.textures != nullptr)
        Themes::ThemeTextures::Register(*_context.textures);

    // Effects come before the pools: blocks play their merge effect through the effect manager.
    const Effects::EffectLibrary effects =
        Effects::EffectLibrary::LoadFolder(_context.assetsDirectory / "effects");
    _audioDevice = std::make_unique<Engine::AudioDevice>();
    // A valid future means the clips are being made elsewhere: get() waits for them and rethrows
    // here any exception from their making, which ends the start. It also empties the future, so
    // the clips can be taken from the context only once and are kept in the member from here on.
    _clips = _context.clips.valid() ? _context.clips.get() : Sounds::SoundAssets::CreateClips();
    _mixer = Sounds::SoundAssets::CreateMixer(*_context.themes);
    effects.RegisterTemplates(*_context.templates, {_audioDevice.get(), _clips, _mixer});
    // Every asset is loaded now: a name that none defines stops the start here rather than when it is
    // first used.
    const std::filesystem::path& assets = _context.assetsDirectory;
    // The check needs the clips and the effect templates in place, or names they define would be
    // reported as missing. The local effect library is passed by address, which is enough for the
    // duration of the call.
    AssetReferences::Check(assets,
                           {_context.themes, &_iconsConfig, assets / "ui" / "icons.json",
                            _context.uiTemplates, assets / "ui" / "templates.json"},
                           {_context.templates, _context.sprites, _context.fonts, _clips.get(), &effects});
    _effectPool = scene.CreateGameObject("Effects")->AddComponent<Effects::Effects>(*_context.templates,
                                                                                    effects.Properties());
    _effectManager = std::make_unique<Effects::EffectManager>(*_effectPool);
    // The entity templates take the effect manager by reference, so it has to exist before them;
    // the two pools below then receive the registry with these templates in it.
    CoreMechanic::Entities::RegisterEntityTemplates(*_context.templates, _entitiesConfig, *_effectManager);

    Services::Settings& settings = *_context.settings;
    _blockPool = std::make_unique<CoreMechanic::Entities::BlockPool>(
        _entitiesConfig, settings, *_effectManager, scene, *_context.templates);
    _wallPool = std::make_unique<CoreMechanic::Entities::WallPool>(_entitiesConfig, settings, scene,
                                                                   *_context.templates);
}

void GameInstaller::BindServices() {
    Services::Settings& settings = *_context.settings;
    Engine::IKeyValueStore& store = *_context.store;

    // Touch input (the mouse is the first touch) with the direction keys as swipes, R and Escape.
    _controls = GameInput::Controls::Load(_context.assetsDirectory / "settings.json");
    _mobileInput =
        std::make_unique<GameInput::MobileInput>(*_context.input, _camera.get(), _destroyCts.Token());
    _mobileInput->SetControls(_controls);
    _keys = std::make_unique<GameInput::KeyboardShortcuts>(*_context.input, _destroyCts.Token(), _controls);
    _rest = _context.scene->CreateGameObject("RestWatch")->AddComponent<Engine::RestWatch>();
    _rest->Construct(*_context.input);
    // The primary button is looked up at each press and not at subscription, since it depends on
    // what is on screen at that moment. With none current, the press does nothing.
    _confirmSubscription = _keys->ConfirmPressed.Subscribe([] {
        if (Engine::UI::Button* primary = GameUI::Panels::PrimaryButton::Current())
            primary->Click();
    });
    _quitSubscription = _keys->QuitPressed.Subscribe([this] { _context.platform->RequestQuit(); });

    _soundPlayer = std::make_unique<Sounds::SoundPlayer>(settings, store, *_audioDevice, _mixer, _clips,
                                                         *_context.tweens, Engine::Random::Presentation());
    _levelProvider = std::make_unique<CoreMechanic::LevelProvider>(_content.levelsConfig, settings);
    _rewardedProvider =
        std::make_unique<CoreMechanic::RewardedLevelProvider>(_content.rewardedConfig, *_context.themes);
    _entitiesManager = std::make_unique<CoreMechanic::EntitiesManager>(
        _entitiesConfig, settings, _mobileInput.get(), _vibrator, *_soundPlayer);
    _levelBuilder = std::make_unique<CoreMechanic::Map::LevelBuilder>(
        *_blockPool, *_wallPool, _entitiesConfig, settings, _content.levelsConfig, *_levelObject, *_camera,
        *_context.templates);
    _levelAnimator = std::make_unique<CoreMechanic::LevelAnimator>(
        *_levelBuilder, _content.levelsConfig, _levelAnimationsConfig, settings, *_soundPlayer, *_camera,
        _destroyCts.Token());
    // Both closures are only stored here. The fade goes through the installer because the veil
    // does not exist yet: Initialize() makes it once the UI root is there. Without a motion
    // preference the animator keeps its full motion.
    if (Services::MotionPreference* motion = _context.motion)
        _levelAnimator->SetReducedMotion(
            [motion] { return motion->Reduced(); },
            [this](float opacity, float seconds) { return FadeVeil(opacity, seconds); });

    GameUI::PanelContext panels;
    panels.settings = &settings;
    panels.levelBuilder = _levelBuilder.get();
    panels.input = _mobileInput.get();
    panels.soundPlayer = _soundPlayer.get();
    panels.vibrator = &_vibrator;
    panels.levelsPlayed = [] { return CoreMechanic::Stats::LevelsPlayed(); };
    panels.icons = &_iconsConfig;
    panels.rewardedProvider = _rewardedProvider.get();
    panels.sdk = _context.sdk;
    panels.urlOpener = _context.urlOpener;
    panels.storePageLink = _context.storePageLink;
    panels.toggleDebugWindow = _context.toggleDebugWindow;
    panels.localization = _context.localization;
    panels.chooseLocale = _context.chooseLocale;
    panels.motion = _context.motion;
    panels.themePreference = _context.themePreference;
    // The wrapper comes after the level manager, which the UI manager precedes: reached when asked.
    panels.showRewarded = [this](std::function<void(bool)> onClose, Services::RewardedType type) {
        // Without an SDK no wrapper is made, so the request is answered at once with false and the
        // panel is not left waiting for an advertisement that cannot come. The callback is tested
        // first because calling an empty std::function throws.
        if (_brevokHelper)
            _brevokHelper->ShowRewarded(std::move(onClose), type);
        else if (onClose)
            onClose(false);
    };
    // The function stays empty without a network helper, so a panel has to test it before calling.
    // The closure copies the helper's pointer and does not go through the installer.
    if (Services::NetworkHelper* network = _context.network)
        panels.isInternetReachable = [network](Engine::CancellationToken ct) {
            return network->IsInternetReachable(std::move(ct));
        };
    // The settings window pauses the game; once the game has shut down (the platform may be gone) a
    // window destroyed with the scene changes nothing.
    panels.setTimeScale = [&loop = _context.platform->Loop(), token = _destroyCts.Token()](float scale) {
        // The closure holds its own copy of the token and does not capture the installer, so this
        // test reads none of the installer's members. The loop is touched only while the token is
        // not cancelled.
        if (!token.IsCancellationRequested())
            loop.SetTimeScale(scale);
    };
    // An empty factory would fail on the next line with std::bad_function_call, which says nothing
    // about the context; this error names what is absent.
    if (!_context.uiFactory)
        throw std::invalid_argument("GameInstaller: the context has no UI factory");
    _uiFactory = _context.uiFactory(panels);
    _uiManager = std::make_unique<CoreMechanic::UIManager>(settings, *_uiFactory, *_levelProvider,
                                                           *_mobileInput, *_soundPlayer, *_entitiesManager);
    _restartSubscription = _keys->RestartPressed.Subscribe([this] { _uiManager->PressRestart(); });
    // Without the developer tools nothing is subscribed, so the key has no effect here, and the
    // destructor unsubscribes a handle that was never set.
    if (_context.developerTools)
        _debugWindowSubscription =
            _keys->DebugWindowPressed.Subscribe([this] { _uiFactory->GetDebugWindow(); });

    // After the level builder: the paint rules hear a theme change once the board has been re-themed.
    _callbacksProvider = std::make_unique<CoreMechanic::CallbacksProvider>(
        *_entitiesManager, *_levelBuilder, settings, *_effectManager, *_context.textures, *_levelAnimator,
        *_uiManager);
    // The level manager gets two lookups in place of fixed objects: the rule set is chosen by the
    // stage being played, and the animator by the theme. Both return references to objects the
    // installer keeps alive, and neither closure reads its members before it is called.
    _levelManager = std::make_unique<CoreMechanic::LevelManager>(
        *_entitiesManager, *_mobileInput, *_uiManager, *_levelBuilder, *_levelAnimator,
        [this](const CoreMechanic::Map::LevelGrid& stage) -> CoreMechanic::EntitiesManager::Callbacks& {
            return (*_callbacksProvider)[stage];
        },
        _content.levelsConfig, settings, store,
        [this](const Themes::Theme& theme) -> Themes::IThemeAnimator& { return ThemeAnimatorOf(theme); });

    if (_context.sdk != nullptr) {
        Engine::FrameLoop& loop = _context.platform->Loop();
        // The loop's clock may already have run when the installer is built, so the wrapper is
        // given the time since this point. If the clock stands at 3 seconds here and later at 10,
        // the function returns 7.
        const double loadedAt = loop.Time().time;
        _brevokHelper = std::make_unique<Services::BrevokHelper>(
            *_levelManager, *_levelProvider, *_rewardedProvider, *_uiFactory, *_context.sdk,
            [&loop, loadedAt] { return loop.Time().time - loadedAt; });
    }

    CoreMechanic::BoardAssist::Options assist;
    assist.undoMaxSteps = _context.assist.undoMaxSteps;
    assist.rewardedHints = _context.assist.rewardedHints;
    _boardAssist = std::make_unique<CoreMechanic::BoardAssist>(
        *_entitiesManager, *_levelBuilder, *_levelManager, *_mobileInput, *_uiManager, assist,
        [this](std::function<void(bool)> onClose) {
            // This is the same rule as for the panels: with no wrapper the hint's request gets
            // false at once, and an empty callback is skipped.
            if (_brevokHelper)
                _brevokHelper->ShowRewarded(std::move(onClose), Services::RewardedType::Hint);
            else if (onClose)
                onClose(false);
        },
        _destroyCts.Token());
    _undoKeySubscription = _keys->UndoPressed.Subscribe([this] { _boardAssist->PressUndo(); });
    _hintKeySubscription = _keys->HintPressed.Subscribe([this] { _boardAssist->PressHint(); });
    // The undo and the hint are reported through events, so the board's helper needs no knowledge
    // of the analytics. Without a wrapper the events are simply not tracked.
    _undoneSubscription = _boardAssist->Undone.Subscribe([this] {
        if (_brevokHelper)
            _brevokHelper->TrackBoardAction("undo", "");
    });
    _hintShownSubscription = _boardAssist->HintShown.Subscribe([this](int direction) {
        if (_brevokHelper)
            _brevokHelper->TrackBoardAction("hint", CoreMechanic::Solver::DirectionOption(direction));
    });
}

void GameInstaller::BindFlow() {
    Services::Settings& settings = *_context.settings;
    // Every listed theme gets its animator now, when the services it is given all exist. Called
    // before the services step, the same lookup would hand out null pointers and then keep that
    // animator in the cache.
    for (const std::shared_ptr<Themes::Theme>& theme : _context.themes->themes)
        ThemeAnimatorOf(*theme);
    auto animators = [this](const Themes::Theme& theme) -> Themes::IThemeAnimator& {
        return ThemeAnimatorOf(theme);
    };

    // The two modes share one member, so the provider, the theme choice and the jumps below work
    // the same in a practice run and in the ordinary sequence.
    if (_context.practiceLevel)
        _defaultGameMode = std::make_unique<CoreMechanic::GameModes::PracticeGameMode>(
            *_levelManager, *_uiManager, settings, _context.practiceLevel, animators);
    else
        _defaultGameMode = std::make_unique<CoreMechanic::GameModes::DefaultGameMode>(
            *_levelManager, *_uiManager, settings, *_levelProvider, animators);
    auto rewardedGameMode = std::make_unique<CoreMechanic::GameModes::RewardedGameMode>(
        settings, *_rewardedProvider, *_levelProvider, _levelAnimationsConfig, *_levelManager, *_uiManager,
        animators);
    // The member holds the mode by its interface, but the jumps need the concrete type, so a
    // reference is taken before the move. Moving the unique_ptr hands over ownership without
    // moving the object, and the reference stays valid.
    CoreMechanic::GameModes::RewardedGameMode& rewarded = *rewardedGameMode;
    _rewardedGameMode = std::move(rewardedGameMode);
    _gameModeProvider =
        std::make_unique<CoreMechanic::GameModes::GameModeProvider>(*_defaultGameMode, *_rewardedGameMode);
    // A new light or dark choice shows at once while a main theme is up; a bonus pack keeps its own.
    if (Services::ThemePreference* preference = _context.themePreference)
        _themeChoiceSubscription = preference->Changed.Subscribe([this, preference](auto) {
            Services::Settings& settings = *_context.settings;
            const std::shared_ptr<Themes::Theme> light = settings.DefaultTheme();
            const std::shared_ptr<Themes::Theme> dark = _context.themes->darkTheme;
            // Only a main theme is replaced: with a bonus pack's theme up neither comparison holds
            // and nothing changes. The null test on the dark theme matters because, with no dark
            // theme and no current theme, two null pointers would compare equal and count as a
            // match.
            if (settings.Theme() == light || (dark && settings.Theme() == dark))
                _gameModeProvider->Default().SetTheme(preference->MainTheme(light, dark), false, true);
        });

    Engine::FrameLoop& loop = _context.platform->Loop();
    CoreMechanic::Gameplay::Platform platform;
    // A function from the context takes the place of the loop's own setter, so the frame loop then
    // receives no rate from the game through this path.
    platform.setTargetFrameRate =
        _context.setTargetFrameRate
            ? _context.setTargetFrameRate
            : std::function<void(int)>([&loop](int rate) { loop.SetTargetFrameRate(rate); });
    platform.gameTime = [&loop] { return loop.Time().time; };
    if (Services::NetworkHelper* network = _context.network)
        platform.isInternetReachable = [network] { return network->IsInternetReachable(); };
    _gameplay = std::make_unique<CoreMechanic::Gameplay>(*_gameModeProvider, *_levelManager, *_uiManager,
                                                         settings, _destroyCts.Token(), std::move(platform));

    _timeScaler = _context.scene->CreateGameObject("TimeScaler")->AddComponent<Installers::TimeScaler>();
    _timeScaler->Construct(*_context.input, loop, _controls);

    DebugTools::DebugJumps::Collaborators jumps;
    jumps.gameplay = _gameplay.get();
    jumps.levelManager = _levelManager.get();
    jumps.uiManager = _uiManager.get();
    jumps.levelProvider = _levelProvider.get();
    jumps.rewardedProvider = _rewardedProvider.get();
    jumps.defaultGameMode = _defaultGameMode.get();
    jumps.rewardedGameMode = &rewarded;
    jumps.settings = &settings;
    jumps.themes = _context.themes;
    jumps.store = _context.store;
    // Tells the jumps that the default mode made above is the practice one, by the same test that
    // chose it.
    jumps.practice = _context.practiceLevel != nullptr;
    _debugJumps = std::make_unique<DebugTools::DebugJumps>(jumps);
}

// Returns the theme's animator, making it on first request. The key is the theme's address and not
// its content, so an equal copy of a theme would get a second animator, and a theme must not be
// destroyed while its entry is in use. References handed out stay valid as the map grows, because
// each animator has its own allocation.
Themes::IThemeAnimator& GameInstaller::ThemeAnimatorOf(const Themes::Theme& theme) {
    auto found = _themeAnimators.find(&theme);
    if (found == _themeAnimators.end()) {
        // Every theme's animations receive the services once, before the game loop starts.
        Themes::ThemeAnimationServices services;
        services.settings = _context.settings;
        services.effectManager = _effectManager.get();
        services.levelsConfig = &_content.levelsConfig;
        services.levelBuilder = _levelBuilder.get();
        services.levelAnimator = _levelAnimator.get();
        services.soundPlayer = _soundPlayer.get();
        services.rendererData = _context.rendererData;
        services.uiFactory = _uiFactory.get();
        services.templates = _context.templates;
        services.tweens = _context.tweens;
        services.rest = _rest.get();
        services.ct = _destroyCts.Token();
        // This is the address of the event itself, so the animations can hear the end of the game
        // without a pointer to the game loop object.
        services.applicationQuit = &CoreMechanic::Gameplay::OnApplicationQuit();
        auto animator = std::make_unique<Themes::ThemeAnimator>(theme);
        animator->Inject(services);
        if (Services::MotionPreference* motion = _context.motion)
            animator->SetReducedMotion([motion] { return motion->Reduced(); });
        found = _themeAnimators.emplace(&theme, std::move(animator)).first;
    }
    return *found->second;
}

void GameInstaller::Initialize() {
    // The root is spawned first because the veil is attached to its canvas and the game loop
    // starts on the UI manager. The veil is made only with a motion preference and a canvas;
    // otherwise the weak pointer stays empty and fades end at once.
    _uiFactory->SpawnRoot();
    if (_context.motion != nullptr && _uiFactory->Canvas() != nullptr)
        _veil = GameUI::Panels::ScreenVeil::Create(_uiFactory->Canvas()->Owner()).Handle();
    _gameplay->GameLoop(_destroyCts.Token()).Forget();
}

// Ends without fading when the veil was never made or has gone with the scene, or when no theme is
// set, so a caller awaiting it carries on. The locked pointer stays in the coroutine's frame and
// keeps the veil alive until the fade ends, even if the scene lets go of it meanwhile.
Engine::Task<> GameInstaller::FadeVeil(float opacity, float seconds) {
    const std::shared_ptr<Engine::Component> held = _veil.lock();
    auto* veil = dynamic_cast<GameUI::Panels::ScreenVeil*>(held.get());
    const std::shared_ptr<Themes::Theme> theme = _context.settings->Theme();
    if (veil == nullptr || !theme)
        co_return;
    co_await veil->FadeTo(Themes::ScreenBackground(*theme), opacity, seconds);
}

// Only signals the end and waits for nothing. The destructor calls it as well, so after an
// explicit call it runs a second time.
void GameInstaller::Shutdown() {
    _destroyCts.Cancel();
}

}  // namespace Installers
