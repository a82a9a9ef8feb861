#pragma once
// The playable board, until the game's level manager and game loop take over: it plays the shipped
// ordinary levels in order (the levels configuration's ordinary groups, bonus slots skipped), stage
// after stage, through the level builder and the swipe engine under each stage's own rule set (boss
// stages under theirs, e.g. with --level), and starts
// again from the first level after the last. A won stage pauses, plays the theme's win sound and win
// effect, pops its pieces out and the next stage's in; R restarts the stage (hide, respawn, show) when
// no swipe is moving; Escape quits. The level index ("CurrentIndex") and stage ("CurrentStage") are
// saved in the store as they change, so the next run resumes there; a practice run (Options::level)
// plays one level over and over and saves nothing.
//
// It composes the game the way the composition root will: themes, settings and content from the
// assets folder, the scene with the entity and effect templates, sound (silent without a device),
// effects, the board's pools and builder, touch input (the mouse is the first touch) with the arrow
// keys and W A S D as swipes, and the level caption. With a window it makes a renderer and attaches it.
//
// Start-up: the constructor does only what the first frame needs (themes, settings, the renderer with
// the theme's background colour), so the window shows at once; Run presents that frame and then
// composes the rest before the second. The sounds may be synthesized beside the window's start-up
// (Options::clips).
//
// Ownership: the session owns the platform. The renderer goes first, then the platform (its frame loop
// frees the frames of tasks still waiting while everything they touch still exists), then the rest.

#include <cstdint>
#include <filesystem>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/input/Input.h"
#include "engine/platform/GlfwPlatform.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRunner.h"

#include "game/configs/ContentLoader.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/core/LevelAnimator.h"
#include "game/core/board/BlockPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/WallPool.h"
#include "game/core/helpers/RecordingBossFeedback.h"
#include "game/core/map/BuiltLevel.h"
#include "game/core/map/Level.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelObject.h"
#include "game/core/rules/CallbacksProvider.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effects.h"
#include "game/game_input/InputLock.h"
#include "game/game_input/KeyboardShortcuts.h"
#include "game/game_input/MobileInput.h"
#include "game/services/Haptics.h"
#include "game/services/Settings.h"
#include "game/sounds/SoundPlayer.h"
#include "game/themes/ThemesConfig.h"

#include "ErrorNotice.h"
#include "FrameStats.h"
#include "LevelCaption.h"
#include "Script.h"
#include "ScriptPlayer.h"

namespace App {

class BoardSession {
public:
    static constexpr std::string_view kLevelIndexKey = "CurrentIndex";
    static constexpr std::string_view kStageKey = "CurrentStage";
    static constexpr int kFrameRate = 60;
    // From a won stage to its pieces popping out.
    static constexpr float kWinPauseSeconds = 0.6f;

    struct Options {
        std::filesystem::path assetsDirectory;
        // Practice: play this level over and over instead of the sequence; nothing is saved.
        std::shared_ptr<CoreMechanic::Map::Level> level;
        // Frames run as fast as they can (no frame-rate request): for measurements.
        bool unpaced = false;
        // The game's clips (Sounds::SoundAssets::CreateClips) when they are being made elsewhere;
        // without it they are made when the game is composed.
        std::future<std::shared_ptr<Engine::ClipLibrary>> clips;
    };

    // Reads the themes and settings from options.assetsDirectory and makes the renderer. `input` is the
    // Input the platform feeds; it and the store must outlive the session. Throws what the loaders
    // throw: a broken asset is a failed start.
    BoardSession(std::unique_ptr<Engine::IPlatform> platform, Engine::Input& input,
                 Engine::IKeyValueStore& store, Options options);
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    Engine::IPlatform& Platform() const { return *_platform; }
    // The windowed platform, or null in a headless run.
    Engine::GlfwPlatform* Window() const { return _window; }

    // Plays the script from the next frame on; error lines go to `errors`.
    void PlayScript(Script script, std::ostream& errors);
    // Measures every frame from now on (FrameStats).
    void MeasureFrames();
    const FrameStats* Stats() const { return _stats.get(); }
    // Null in a headless run.
    const Engine::Renderer* Renderer() const { return _renderer.get(); }
    // Keeps every presented frame, for a screenshot at exit (window only).
    void KeepFrames();

    // Runs frames until quit is requested, the window is closed, `frames` frames have run, or (in a
    // headless run) the script has ended; the game is composed after the first frame (throwing what the
    // loaders throw). Returns the number of frames run.
    int64_t Run(std::optional<int64_t> frames);

    // The level number shown in the caption (from 1) and the stage being played (from 0).
    int LevelNumber() const { return _levelNumber; }
    int StageIndex() const { return _stageIndex; }

    // The game is composed: the content is loaded and the first stage is on its way.
    bool IsComposed() const { return _composed; }

    // The game has stopped on an error: shows it over the board and takes no more swipes.
    void ShowError(const std::string& message);

private:
    // Loads the content, sound, effects and board, and starts the first stage.
    void Compose();
    // The level to play now and its number; advances past bonus slots.
    std::shared_ptr<CoreMechanic::Map::Level> CurrentLevel();
    void AdvanceLevel();
    int NumberOf(int index) const;
    int StoredStage(const CoreMechanic::Map::Level& level);
    void SaveStage(int stage);

    Engine::Task<> PlayLoop(Engine::CancellationToken ct);
    Engine::Task<> StartStage(const CoreMechanic::Map::LevelGrid& stage, bool firstStage,
                              Engine::CancellationToken ct);
    Engine::Task<> EndStage(Engine::CancellationToken ct);
    Engine::Task<> Restart(Engine::CancellationToken ct);
    void OnRestartPressed();
    void Lock();
    void Unlock();
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    void OnInput(const Engine::FrameTime& time);

    Engine::Input& _input;
    Engine::IKeyValueStore& _store;
    Options _options;
    Engine::GlfwPlatform* _window;

    Themes::ThemesConfig _themes;
    std::unique_ptr<Services::Settings> _settings;
    Configs::ContentLoader::Content _content;
    CoreMechanic::Entities::EntitiesConfig _entitiesConfig;
    Configs::LevelAnimationsConfig _animationsConfig;
    // The ordinary sequence: every level of the ordinary groups in order; null entries are bonus slots.
    std::vector<std::shared_ptr<CoreMechanic::Map::Level>> _sequence;

    Engine::TweenRunner _tweens;
    Engine::TweenRunner::ScopedCurrent _currentTweens{_tweens};
    Engine::RenderAssets _renderAssets;
    Engine::Scene _scene;
    Engine::TemplateRegistry _templates{_scene};

    std::unique_ptr<Engine::AudioDevice> _audioDevice;
    std::shared_ptr<Engine::ClipLibrary> _clips;
    std::shared_ptr<Engine::AudioMixer> _mixer;
    std::unique_ptr<Sounds::SoundPlayer> _soundPlayer;
    Services::Haptics _vibrator{_store};
    std::shared_ptr<Effects::Effects> _effectPool;
    std::unique_ptr<Effects::EffectManager> _effectManager;

    std::shared_ptr<Engine::Camera> _camera;
    std::shared_ptr<CoreMechanic::Map::LevelObject> _levelObject;
    std::unique_ptr<CoreMechanic::Entities::BlockPool> _blockPool;
    std::unique_ptr<CoreMechanic::Entities::WallPool> _wallPool;
    std::unique_ptr<CoreMechanic::Map::LevelBuilder> _builder;
    std::unique_ptr<GameInput::MobileInput> _swipes;
    std::unique_ptr<GameInput::KeyboardShortcuts> _keys;
    std::unique_ptr<CoreMechanic::EntitiesManager> _manager;
    // Each stage is played under the rule set of its level type; won special boards are swept.
    std::unique_ptr<CoreMechanic::LevelAnimator> _levelAnimator;
    CoreMechanic::RecordingBossFeedback _bossFeedback;  // no boss panel on this board yet
    std::unique_ptr<CoreMechanic::CallbacksProvider> _rules;
    std::unique_ptr<LevelCaption> _caption;
    std::unique_ptr<ErrorNotice> _errorNotice;

    std::shared_ptr<GameInput::InputLock> _lock = std::make_shared<GameInput::InputLock>();
    int _locks = 0;
    CoreMechanic::Map::LevelGrid _stage;
    CoreMechanic::Map::BuiltLevel _built;
    int _levelNumber = 1;
    int _stageIndex = 0;
    bool _inPlay = false;  // a stage is on the board and accepts swipes
    bool _won = false;
    Engine::Color _winColor = Engine::Color::White();
    bool _restarting = false;
    bool _keepFrames = false;
    bool _composed = false;
    Engine::Color _clearColor;

    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _wonSubscription;
    Engine::SubscriptionHandle _restartSubscription;
    Engine::SubscriptionHandle _quitSubscription;
    Engine::SubscriptionHandle _updateStep;
    Engine::CancellationSource _lifetime;

    // Destroyed first, in this order, while everything their frames and hooks touch still exists.
    std::unique_ptr<Engine::IPlatform> _platform;
    std::unique_ptr<Engine::Renderer> _renderer;
    std::unique_ptr<ScriptPlayer> _script;
    std::unique_ptr<FrameStats> _stats;
};

}  // namespace App
