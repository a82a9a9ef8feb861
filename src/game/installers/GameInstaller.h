#pragma once
// The game scene's part of the composition root: the one place that makes every long-lived service
// of the game, with its collaborators as constructor arguments, in this order:
//   configuration  content (levels, packs, authored configs), the remote levels, level-animations and
//                  bonus-pack texts applied in that order, the board's root object
//   tools          the camera, the game's cancellation token, the effects and clips, the check that
//                  every asset name the themes, the UI configuration and the code give is defined
//                  (AssetReferences), the block and wall pools
//   services       touch input (and the keyboard), sound, haptics, effects, the level provider, the
//                  bonus-pack provider, the swipe engine, the level builder, the level animator, the UI
//                  factory and UI manager, the rule-set provider, the level manager, the advertising
//                  and analytics wrapper (which so hears the level manager's events before the game
//                  loop does), and the undo and hint
//   flow           the theme animators, the game modes and their provider, the game loop
// Members are declared in that order, so they are destroyed in the reverse one. Initialize() then
// builds the UI root and starts the game loop, detached: an error that ends it goes to the tasks'
// unobserved-error handler. Shutdown() fires the game's token (the loop ends and
// Gameplay::OnApplicationQuit is raised).
//
// The engine side (frame loop, scene, templates, tweens, render assets, store) belongs to the caller
// and must outlive the installer. The play statistics are bound to the store for the installer's life.

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/input/Input.h"
#include "engine/input/RestWatch.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RendererData.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/SpriteLibrary.h"

#include "game/configs/ContentLoader.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/core/BoardAssist.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelAnimator.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/core/board/BlockPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/WallPool.h"
#include "game/core/game_modes/GameMode.h"
#include "game/core/game_modes/GameModeProvider.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelObject.h"
#include "game/core/rules/CallbacksProvider.h"
#include "game/debug/DebugJumps.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effects.h"
#include "game/game_input/Controls.h"
#include "game/game_input/KeyboardShortcuts.h"
#include "game/game_input/MobileInput.h"
#include "game/game_ui/IUIFactory.h"
#include "game/game_ui/PanelContext.h"
#include "game/game_ui/UITemplatesConfig.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/services/AssistSettings.h"
#include "game/services/BrevokHelper.h"
#include "game/services/Haptics.h"
#include "game/services/IBrevokSdk.h"
#include "game/services/IGameConfigSource.h"
#include "game/services/NetworkHelper.h"
#include "game/services/Settings.h"
#include "game/services/UrlOpener.h"
#include "game/sounds/SoundPlayer.h"
#include "game/themes/IThemeAnimator.h"
#include "game/themes/ThemesConfig.h"

namespace Locale {
class Localization;
}
namespace Services {
class MotionPreference;
class ThemePreference;
}  // namespace Services
namespace Installers {

class TimeScaler;

class GameInstaller {
public:
    // Makes the UI factory from the panels' collaborators (until the game's own factory is wired here).
    using UIFactoryOf = std::function<std::unique_ptr<GameUI::IUIFactory>(const GameUI::PanelContext&)>;

    struct Context {
        std::filesystem::path assetsDirectory;
        // Where the catalogue's level index is kept (Configs::LevelIndex); empty for none.
        std::filesystem::path levelIndexFile;
        Engine::IPlatform* platform = nullptr;
        Engine::Input* input = nullptr;
        Engine::IKeyValueStore* store = nullptr;
        Engine::Scene* scene = nullptr;
        Engine::TemplateRegistry* templates = nullptr;
        Engine::TweenRunner* tweens = nullptr;
        Engine::TextureLibrary* textures = nullptr;
        // The render pipeline's switchable passes (the outline pass); none without a renderer.
        Engine::RendererData* rendererData = nullptr;
        Services::Settings* settings = nullptr;
        const Themes::ThemesConfig* themes = nullptr;
        const Services::IGameConfigSource* gameConfig = nullptr;
        // The advertising and analytics SDK (started by the caller); null: no advertisements and no
        // analytics.
        Services::IBrevokSdk* sdk = nullptr;
        // The game's clips when they are being made elsewhere; made here otherwise.
        std::future<std::shared_ptr<Engine::ClipLibrary>> clips;
        // Practice: this level over and over instead of the sequence.
        std::shared_ptr<const CoreMechanic::Map::Level> practiceLevel;
        // Opens the app's store page (the rate-us panel) and other web addresses; null: nothing opens.
        Services::IUrlOpener* urlOpener = nullptr;
        std::string storePageLink;
        // What the haptics rumble (the phone's vibrator on the web); null: no device, the requests go
        // nowhere.
        Services::IRumbleDevice* rumble = nullptr;
        // The reachability check of the game loop's connection check; null: no check can run.
        Services::NetworkHelper* network = nullptr;
        // Frame-rate requests of the game loop; empty: passed to the frame loop.
        std::function<void(int)> setTargetFrameRate;
        UIFactoryOf uiFactory;
        // What the UI defines and which template each panel slot uses: every name the themes, the UI
        // configuration and the game's code give is checked against them before anything is built.
        const Engine::UI::SpriteLibrary* sprites = nullptr;
        const Engine::FontLibrary* fonts = nullptr;
        const GameUI::UITemplatesConfig* uiTemplates = nullptr;
        // The undo and hint settings (the settings file's "undo" and "hints").
        Services::AssistSettings assist;
        // The developer tools are on: F1 opens the developer window.
        bool developerTools = false;
        // Opens or closes the developer window (the window's template calls it); empty: no window in
        // this build.
        std::function<void()> toggleDebugWindow;
        // The texts of the player's locale and the settings' way to choose another (see PanelContext);
        // none: the panels show the texts' ids.
        Locale::Localization* localization = nullptr;
        std::function<void(const std::string& tag)> chooseLocale;
        // The reduced-motion switch (must outlive the installer); none: full motion, no settings row.
        Services::MotionPreference* motion = nullptr;
        // The player's light or dark main theme (must outlive the installer); none: no settings row,
        // the main theme is the settings' default.
        Services::ThemePreference* themePreference = nullptr;
    };

    // Throws what the loaders throw: a broken asset is a failed start, and so is a name that no asset
    // defines (Installers::AssetReferenceError).
    explicit GameInstaller(Context context);
    ~GameInstaller();
    GameInstaller(const GameInstaller&) = delete;
    GameInstaller& operator=(const GameInstaller&) = delete;

    // Builds the UI root and starts the game loop.
    void Initialize();
    // Fires the game's token: the game loop and every wait on the token end.
    void Shutdown();

    CoreMechanic::LevelManager& LevelManager() const { return *_levelManager; }
    CoreMechanic::EntitiesManager& EntitiesManager() const { return *_entitiesManager; }
    CoreMechanic::UIManager& UIManager() const { return *_uiManager; }
    CoreMechanic::LevelProvider& LevelProvider() const { return *_levelProvider; }
    CoreMechanic::RewardedLevelProvider& RewardedProvider() const { return *_rewardedProvider; }
    // Null without an SDK.
    Services::BrevokHelper* BrevokHelper() const { return _brevokHelper.get(); }
    CoreMechanic::Map::LevelBuilder& LevelBuilder() const { return *_levelBuilder; }
    GameInput::IInput& Input() const { return *_mobileInput; }
    const Configs::ContentLoader::Content& Content() const { return _content; }
    Engine::Camera& Camera() const { return *_camera; }
    Engine::CancellationToken GameToken() const { return _destroyCts.Token(); }
    // The developer window's jumps and the Space switch beside its time-scale slider.
    DebugTools::DebugJumps& DebugJumps() const { return *_debugJumps; }
    Installers::TimeScaler& TimeScaler() const { return *_timeScaler; }
    CoreMechanic::Gameplay& Gameplay() const { return *_gameplay; }
    CoreMechanic::BoardAssist& BoardAssist() const { return *_boardAssist; }
    Services::Settings& Settings() const { return *_context.settings; }
    // The game's sounds, some of them recipes still to be made.
    const Engine::ClipLibrary& Clips() const { return *_clips; }
    const Engine::AudioDevice& AudioDevice() const { return *_audioDevice; }

private:
    // Made with the UI root; fades the board under reduced motion.
    std::weak_ptr<Engine::Component> _veil;
    void BindConfigs();
    void BindTools();
    void BindServices();
    void BindFlow();
    Themes::IThemeAnimator& ThemeAnimatorOf(const Themes::Theme& theme);
    // Reduced motion's board fade: the veil over the UI root to `opacity`.
    Engine::Task<> FadeVeil(float opacity, float seconds);

    Context _context;
    CoreMechanic::Stats::ScopedStore _stats;

    // Configuration.
    Configs::ContentLoader::Content _content;
    Configs::LevelAnimationsConfig _levelAnimationsConfig;
    CoreMechanic::Entities::EntitiesConfig _entitiesConfig;
    std::shared_ptr<CoreMechanic::Map::LevelObject> _levelObject;

    // Tools.
    std::shared_ptr<Engine::Camera> _camera;
    Engine::CancellationSource _destroyCts;
    std::unique_ptr<CoreMechanic::Entities::BlockPool> _blockPool;
    std::unique_ptr<CoreMechanic::Entities::WallPool> _wallPool;

    // Services.
    std::unique_ptr<GameInput::MobileInput> _mobileInput;
    // The keys of each action, from the settings file's "controls".
    GameInput::Controls _controls;
    std::unique_ptr<GameInput::KeyboardShortcuts> _keys;
    std::unique_ptr<Engine::AudioDevice> _audioDevice;
    std::shared_ptr<Engine::ClipLibrary> _clips;
    std::shared_ptr<Engine::AudioMixer> _mixer;
    std::unique_ptr<Sounds::SoundPlayer> _soundPlayer;
    // Without a rumble device (a desktop) the switch is kept, the requests go nowhere and are not
    // recorded.
    Services::Haptics _vibrator{*_context.store, _context.rumble};
    std::shared_ptr<Effects::Effects> _effectPool;
    std::unique_ptr<Effects::EffectManager> _effectManager;
    std::unique_ptr<CoreMechanic::LevelProvider> _levelProvider;
    std::unique_ptr<CoreMechanic::RewardedLevelProvider> _rewardedProvider;
    std::unique_ptr<CoreMechanic::EntitiesManager> _entitiesManager;
    std::unique_ptr<CoreMechanic::Map::LevelBuilder> _levelBuilder;
    std::unique_ptr<CoreMechanic::LevelAnimator> _levelAnimator;
    GameUI::Panels::IconsConfig _iconsConfig;
    std::unique_ptr<GameUI::IUIFactory> _uiFactory;
    std::unique_ptr<CoreMechanic::UIManager> _uiManager;
    std::unique_ptr<CoreMechanic::CallbacksProvider> _callbacksProvider;
    std::unique_ptr<CoreMechanic::LevelManager> _levelManager;
    std::unique_ptr<Services::BrevokHelper> _brevokHelper;
    std::unique_ptr<CoreMechanic::BoardAssist> _boardAssist;

    // Flow.
    std::map<const Themes::Theme*, std::unique_ptr<Themes::IThemeAnimator>> _themeAnimators;
    std::unique_ptr<CoreMechanic::GameModes::GameMode> _defaultGameMode;
    std::unique_ptr<CoreMechanic::GameModes::IGameMode> _rewardedGameMode;
    std::unique_ptr<CoreMechanic::GameModes::GameModeProvider> _gameModeProvider;
    std::unique_ptr<CoreMechanic::Gameplay> _gameplay;
    std::shared_ptr<Installers::TimeScaler> _timeScaler;
    // When the player has left the game alone; the theme effects settle then.
    std::shared_ptr<Engine::RestWatch> _rest;
    std::unique_ptr<DebugTools::DebugJumps> _debugJumps;

    Engine::SubscriptionHandle _restartSubscription;
    Engine::SubscriptionHandle _quitSubscription;
    Engine::SubscriptionHandle _debugWindowSubscription;
    Engine::SubscriptionHandle _undoKeySubscription;
    Engine::SubscriptionHandle _hintKeySubscription;
    Engine::SubscriptionHandle _themeChoiceSubscription;
    Engine::SubscriptionHandle _confirmSubscription;
    Engine::SubscriptionHandle _undoneSubscription;
    Engine::SubscriptionHandle _hintShownSubscription;
};

}  // namespace Installers
