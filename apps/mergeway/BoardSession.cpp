/*
 * Runs a playable board on a platform's frame loop. Run steps frames and calls Compose after the
 * first one; Compose builds content, sound, effects, board and rules, then starts PlayLoop, a
 * coroutine that picks a level and takes each stage through StartStage, a wait for _won, and
 * EndStage. The win event sets the flags PlayLoop waits on, while the restart key starts Restart
 * as a separate task. Lock and Unlock nest, so stage changes, restarts and an error can overlap in
 * blocking swipes.
 */
#include "BoardSession.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/board/Block.h"
#include "game/core/board/EntityTemplates.h"
#include "game/effects/EffectApplier.h"
#include "game/effects/EffectLibrary.h"
#include "game/sounds/SoundAssets.h"

namespace App {

namespace {

// The screen behind the board: the theme's UI surface colour, a little towards its primary colour
// (a step deeper, so the floor stands out) and its button colour (a touch of the theme's hue). The
// primary colour, which the caption uses, keeps its contrast against it in either theme.
Engine::Color BackgroundColor(const Themes::Theme& theme) {
    // For a channel at 0.5 in the maze colour, 1 in the primary and 0 in the button colour, 0.5
    // becomes 0.56, then 0.56 * 0.85 = 0.476. The alpha is forced to 1 whatever the theme holds.
    const Engine::Color deeper = Engine::Color::Lerp(theme.ui.uiMazeColor, theme.ui.uiPrimaryColor, 0.12f);
    return Engine::Color::Lerp(deeper, theme.ui.uiButtonsColor, 0.15f).WithAlpha(1);
}

// Where a win effect bursts: just above the middle of the board.
constexpr Engine::Vector3 kWinEffectPosition{0, 1.5f, 0};

}  // namespace

// Members are initialized in declaration order, so _window is read from the platform pointer
// before _platform, declared near the end, takes it over. A platform that is not a GlfwPlatform
// leaves _window null, which the rest of the class treats as a headless run.
BoardSession::BoardSession(std::unique_ptr<Engine::IPlatform> platform, Engine::Input& input,
                           Engine::IKeyValueStore& store, Options options)
    : _input(input),
      _store(store),
      _options(std::move(options)),
      _window(dynamic_cast<Engine::GlfwPlatform*>(platform.get())),
      _themes(Themes::ThemesConfig::Load(_options.assetsDirectory / "themes")),
      _settings(Services::Settings::Load(_options.assetsDirectory / "settings.json", _themes)),
      _platform(std::move(platform)) {
    Engine::FrameLoop& loop = _platform->Loop();
    // Tweens advance before the scene, so the scene's update sees this frame's tweened values.
    _updateStep = loop.AddUpdateStep([this](const Engine::FrameTime& time) {
        _tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
        _scene.Update(time.deltaTime);
    });
    loop.SetInputHook([this](const Engine::FrameTime& time) { OnInput(time); });
    loop.SetTargetFrameRate(_options.unpaced ? -1 : kFrameRate);
    if (_window != nullptr) {
        _renderer = std::make_unique<Engine::Renderer>(_renderAssets);
        _renderer->Attach(*_platform, _scene);
    }
    // The first frame shows the start theme's background.
    _themeSubscription = _settings->ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
    OnThemeChanged(_settings->Theme());
}

void BoardSession::Compose() {
    // Set first, so a Compose that throws is not started again by a later Run.
    _composed = true;
    _content = Configs::ContentLoader::Load(_options.assetsDirectory, _themes);
    _entitiesConfig =
        CoreMechanic::Entities::EntitiesConfig::Load(_options.assetsDirectory / "entities.json");
    // The groups are joined into one list with null bonus slots kept, since the stored level index
    // counts them too.
    for (const Configs::LevelGroup& group : _content.levelsConfig.DefaultLevels())
        _sequence.insert(_sequence.end(), group.Levels().begin(), group.Levels().end());
    // CurrentLevel steps past null entries until it meets a level, and would never end on a list
    // of nulls. A practice level does not need the list.
    if (!_options.level &&
        std::none_of(_sequence.begin(), _sequence.end(), [](const auto& level) { return level != nullptr; }))
        throw std::runtime_error("the levels configuration lists no ordinary level to play");

    // Sound: silent through the same path when there is no device.
    _audioDevice = std::make_unique<Engine::AudioDevice>();
    // get() waits for clips still being made and rethrows a failure; it can be called only once,
    // as it leaves the future invalid.
    _clips = _options.clips.valid() ? _options.clips.get() : Sounds::SoundAssets::CreateClips();
    _mixer = Sounds::SoundAssets::CreateMixer(_themes);
    _soundPlayer = std::make_unique<Sounds::SoundPlayer>(*_settings, _store, *_audioDevice, _mixer, _clips,
                                                         _tweens, Engine::Random::Global());

    // Effects and the templates of everything on the board.
    const Effects::EffectLibrary effects =
        Effects::EffectLibrary::LoadFolder(_options.assetsDirectory / "effects");
    effects.RegisterTemplates(_templates, {_audioDevice.get(), _clips, _mixer});
    _effectPool =
        _scene.CreateGameObject("Effects")->AddComponent<Effects::Effects>(_templates, effects.Properties());
    _effectManager = std::make_unique<Effects::EffectManager>(*_effectPool);
    CoreMechanic::Entities::RegisterEntityTemplates(_templates, _entitiesConfig, *_effectManager);
    Configs::LevelsConfig& levels = _content.levelsConfig;
    CoreMechanic::Map::LevelObject::RegisterTemplate(_templates, levels.PlatformTemplate());

    // The board.
    _camera = _scene.CreateGameObject("Main Camera")->AddComponent<Engine::Camera>();
    _levelObject =
        _templates.Instantiate(levels.PlatformTemplate())->GetComponent<CoreMechanic::Map::LevelObject>();
    levels.SetLevelObject(_levelObject.get());
    _blockPool = std::make_unique<CoreMechanic::Entities::BlockPool>(_entitiesConfig, *_settings,
                                                                     *_effectManager, _scene, _templates);
    _wallPool =
        std::make_unique<CoreMechanic::Entities::WallPool>(_entitiesConfig, *_settings, _scene, _templates);
    _builder = std::make_unique<CoreMechanic::Map::LevelBuilder>(
        *_blockPool, *_wallPool, _entitiesConfig, *_settings, levels, *_levelObject, *_camera, _templates);

    // Input: touch (the mouse as the first touch) and the direction keys as swipes, R and Escape.
    _swipes = std::make_unique<GameInput::MobileInput>(_input, _camera.get(), _lifetime.Token());
    _keys = std::make_unique<GameInput::KeyboardShortcuts>(_input, _lifetime.Token());
    _restartSubscription = _keys->RestartPressed.Subscribe([this] { OnRestartPressed(); });
    _quitSubscription = _keys->QuitPressed.Subscribe([this] { _platform->RequestQuit(); });

    _manager = std::make_unique<CoreMechanic::EntitiesManager>(_entitiesConfig, *_settings, _swipes.get(),
                                                               _vibrator, *_soundPlayer);
    _animationsConfig =
        Configs::LevelAnimationsConfig::Load(_options.assetsDirectory / "config" / "level-animations.json");
    _levelAnimator = std::make_unique<CoreMechanic::LevelAnimator>(
        *_builder, levels, _animationsConfig, *_settings, *_soundPlayer, *_camera, _lifetime.Token());
    _rules = std::make_unique<CoreMechanic::CallbacksProvider>(*_manager, *_builder, *_settings,
                                                               *_effectManager, _renderAssets.Textures(),
                                                               *_levelAnimator, _bossFeedback);
    // This handler only records the result: PlayLoop finds _won in its wait, and clearing _inPlay
    // makes R do nothing from this moment.
    _wonSubscription =
        _manager->LevelCompleted.Subscribe([this](std::shared_ptr<CoreMechanic::Entities::Block> winner) {
            // The win burst takes the winner's colour; a stage ended without a block gets white.
            _winColor = winner ? winner->BlockColor() : Engine::Color::White();
            _won = true;
            _inPlay = false;
        });
    // Made before the forced theme notification below, or it would miss the theme.
    _caption = std::make_unique<LevelCaption>(_scene);

    // One forced theme notification reaches everybody before the first board is built.
    _settings->SetTheme(_settings->Theme());
    PlayLoop(_lifetime.Token()).Forget();
}

BoardSession::~BoardSession() {
    // Waiting tasks end here, with everything they touch still in place.
    _lifetime.Cancel();
    _stats.reset();
    _script.reset();
    _renderer.reset();
    _platform.reset();
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    if (_manager)
        _manager->LevelCompleted.Unsubscribe(_wonSubscription);
    if (_keys) {
        _keys->RestartPressed.Unsubscribe(_restartSubscription);
        _keys->QuitPressed.Unsubscribe(_quitSubscription);
    }
}

void BoardSession::PlayScript(Script script, std::ostream& errors) {
    _script = std::make_unique<ScriptPlayer>(std::move(script), _input, *_platform, _window, errors);
    if (_window != nullptr && _keepFrames)
        _script->SetKeepFrames(true);
}

void BoardSession::MeasureFrames() {
    _stats = std::make_unique<FrameStats>(_platform->Loop());
}

void BoardSession::KeepFrames() {
    if (_window == nullptr)
        return;
    _window->SetKeepLastFrame(true);
    _keepFrames = true;
    if (_script)
        _script->SetKeepFrames(true);
}

int64_t BoardSession::Run(std::optional<int64_t> frames) {
    int64_t count = 0;
    while (!frames || count < *frames) {
        if (!_platform->StepFrame())
            break;
        ++count;
        if (_stats)
            _stats->MarkFramePresented(count);
        if (!_composed)
            Compose();
        if (_window == nullptr && _script && _script->Finished())
            break;
    }
    return count;
}

// The order matters: the platform's input is taken in first, then the script adds its own, and the
// statistics mark the end once both are done.
void BoardSession::OnInput(const Engine::FrameTime& time) {
    if (_window != nullptr)
        _window->FeedPendingInput();
    else
        _input.BeginFrame();
    if (_script)
        _script->Update(time);
    if (_stats)
        _stats->MarkInputEnd();
}

// ---------------------------------------------------------------------------------------------------
// Progress.

std::shared_ptr<CoreMechanic::Map::Level> BoardSession::CurrentLevel() {
    // The number is looked up by hash code: a level missing from the sequence shows as 1, and with
    // several matches the last one wins.
    if (_options.level) {
        const int32_t hash = _options.level->HashCode();
        _levelNumber = 1;
        for (size_t i = 0; i < _sequence.size(); ++i) {
            if (_sequence[i] && _sequence[i]->HashCode() == hash)
                _levelNumber = NumberOf(static_cast<int>(i));
        }
        return _options.level;
    }
    const int count = static_cast<int>(_sequence.size());
    // Clamping to count, not count - 1, keeps a too large index recognizable: with 10 entries, a
    // stored 25 becomes 10 and then 0, while -3 becomes 0 at once.
    int index = static_cast<int>(std::clamp<int64_t>(_store.GetInt(kLevelIndexKey, 0), 0, count));
    if (index >= count)
        index = 0;
    // Bonus slots are offered by the bonus game mode; here they are passed by.
    while (!_sequence[static_cast<size_t>(index)])
        index = (index + 1) % count;
    // A stored stage belongs to the stored level: moving past it starts the next one from its start.
    if (_store.GetInt(kLevelIndexKey, 0) != index)
        _store.Atomically([&] {
            // Also reached when an out-of-range index was corrected above. Both keys go in one
            // commit, so the old stage is never paired with the new level.
            _store.SetInt(kLevelIndexKey, index);
            _store.SetInt(kStageKey, 0);
        });
    _levelNumber = NumberOf(index);
    return _sequence[static_cast<size_t>(index)];
}

// Null slots do not count: in {A, null, B}, index 2 gives 1 + 1 = 2. The index must lie within the
// sequence.
int BoardSession::NumberOf(int index) const {
    return 1 + static_cast<int>(std::count_if(_sequence.begin(), _sequence.begin() + index,
                                              [](const auto& level) { return level != nullptr; }));
}

void BoardSession::AdvanceLevel() {
    if (_options.level)
        return;
    // One commit: a kill between the two would replay the finished level or skip into the next.
    _store.Atomically([this] {
        // Wraps after the last entry: with 10 entries, index 9 gives 10, stored as 0. The new
        // index may be a bonus slot, which CurrentLevel then steps past.
        const int64_t next = _store.GetInt(kLevelIndexKey, 0) + 1;
        _store.SetInt(kLevelIndexKey, next >= static_cast<int64_t>(_sequence.size()) ? 0 : next);
        _store.SetInt(kStageKey, 0);
    });
}

int BoardSession::StoredStage(const CoreMechanic::Map::Level& level) {
    if (_options.level)
        return 0;
    const int64_t stage = _store.GetInt(kStageKey, 0);
    if (stage < 0 || stage >= static_cast<int64_t>(level.Grids().size())) {
        _store.SetInt(kStageKey, 0);
        return 0;
    }
    return static_cast<int>(stage);
}

// PlayLoop calls this only after EndStage, so quitting during the win effect replays the won
// stage.
void BoardSession::SaveStage(int stage) {
    if (!_options.level)
        _store.SetInt(kStageKey, stage);
}

// ---------------------------------------------------------------------------------------------------
// Playing.

Engine::Task<> BoardSession::PlayLoop(Engine::CancellationToken ct) {
    // True only for the first stage of the session, when the board has no pieces to hide and no
    // change sound is played.
    bool firstStage = true;
    for (;;) {
        // This pointer keeps the level, and the grids StartStage takes by reference, alive until
        // its last stage is done.
        const std::shared_ptr<CoreMechanic::Map::Level> level = CurrentLevel();
        Engine::Log::Info("Started level " + level->Name());
        const int stages = static_cast<int>(level->Grids().size());
        for (int stage = StoredStage(*level); stage < stages; ++stage) {
            _stageIndex = stage;
            _caption->Show(_levelNumber, stage, stages);
            co_await StartStage(level->Grids()[static_cast<size_t>(stage)], firstStage, ct);
            firstStage = false;
            // Restart leaves _won alone, so this wait carries on through restarts until the win
            // handler sets it.
            co_await Engine::WaitUntil([this] { return _won; }, ct);
            co_await EndStage(ct);
            // The last stage's end moves to the next level in one go (AdvanceLevel).
            if (stage + 1 < stages)
                SaveStage(stage + 1);
        }
        AdvanceLevel();
    }
}

// Swaps the old board for the new one with swipes locked throughout, and finishes once the stage
// can be played. The Lock at the top is paired with the Unlock at the end.
Engine::Task<> BoardSession::StartStage(const CoreMechanic::Map::LevelGrid& stage, bool firstStage,
                                        Engine::CancellationToken ct) {
    Lock();
    if (!firstStage) {
        co_await _manager->HideEntities();
        _manager->OnLevelHidden();
    }
    // HideEntities takes no token, so a cancel during it is noticed here, before anything is
    // built.
    ct.ThrowIfCancellationRequested();
    _stage = stage;
    // Cleared before the stage starts, or PlayLoop would take the previous win for this one.
    _won = false;
    _built = _builder->Build(_stage);
    _manager->InitLevel(_built, (*_rules)[_stage]);
    if (const std::shared_ptr<Themes::Theme>& theme = _settings->Theme(); theme && !firstStage)
        _soundPlayer->Play(theme->LevelChangeSound());
    // Every piece pops in from nothing.
    co_await _manager->ShowEntities();
    ct.ThrowIfCancellationRequested();
    _manager->StartLevel();
    _inPlay = true;
    Unlock();
}

// Plays the win sound, waits the theme's own delay (0 when it sets none) before the burst, and
// kWinPauseSeconds after it. PlayLoop moves on to hiding the pieces only when this is done.
Engine::Task<> BoardSession::EndStage(Engine::CancellationToken ct) {
    const std::shared_ptr<Themes::Theme>& theme = _settings->Theme();
    _soundPlayer->Play(theme->WinSound());
    const Themes::ThemeAnimatorAssets::Asset& win = theme->animator.winEffect;
    co_await Engine::Delay(win.parameters.value("delay", 0.0), ct);
    Effects::IEffectPlayer* burst =
        _effectManager->PlayEffect(win.parameters.value("effectName", std::string()), nullptr,
                                   kWinEffectPosition, Engine::Quaternion::Identity());
    // The win handler stored the colour before setting _won, so it is ready here.
    Effects::EffectApplier::ChangeEffectColor(burst, _winColor);
    co_await Engine::Delay(kWinPauseSeconds, ct);
}

void BoardSession::ShowError(const std::string& message) {
    if (_errorNotice)
        return;
    _errorNotice = std::make_unique<ErrorNotice>(_scene, message);
    _inPlay = false;
    // _swipes is null until Compose creates it. This Lock has no matching Unlock: if a stage start
    // is under way, its Unlock takes the count from 2 to 1 and swipes stay blocked.
    if (_swipes)
        Lock();
}

// _inPlay is tested first and becomes true only at the end of StartStage, so _manager exists by
// the time it is used.
void BoardSession::OnRestartPressed() {
    // As the restart button: only while a stage is played and nothing moves.
    if (!_inPlay || _restarting || _manager->IsSwiping())
        return;
    Restart(_lifetime.Token()).Forget();
}

// Puts the same stage back while PlayLoop is still waiting for the win. _restarting stays set
// across the awaits, so a second R in the meantime is ignored.
Engine::Task<> BoardSession::Restart(Engine::CancellationToken ct) {
    _restarting = true;
    Lock();
    co_await _manager->HideEntities();
    ct.ThrowIfCancellationRequested();
    _built = _builder->RespawnEntities(_stage, _built);
    _manager->RestartLevel(_built, (*_rules)[_stage]);
    co_await _manager->ShowEntities();
    ct.ThrowIfCancellationRequested();
    Unlock();
    _restarting = false;
}

void BoardSession::Lock() {
    if (_locks++ == 0)
        _swipes->AddRestriction(_lock);
}

// Lifts the restriction when the last holder lets go; each call must follow a Lock of its own.
void BoardSession::Unlock() {
    if (--_locks == 0)
        std::erase(_swipes->Restrictions(), _lock);
}

void BoardSession::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    _clearColor = BackgroundColor(*theme);
    // The renderer is null in a headless run, and the caption is null until Compose makes it.
    if (_renderer)
        _renderer->SetClearColor(_clearColor);
    if (_caption)
        _caption->SetTheme(*theme);
}

}  // namespace App
