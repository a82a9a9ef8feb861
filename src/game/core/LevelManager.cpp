/*
 * Plays a level stage by stage: PlayLevel starts a stage's setup without waiting for it, waits for
 * the engine to report completion, plays the win and moves the stored stage index on. The index
 * lives in the key-value store, so an interrupted level resumes at the same stage. A restart
 * rebuilds the current stage in place, beside that loop, which goes on waiting. Two flags link the
 * slides: a completion makes a hide due, and the hide makes a show due. A swipe counter runs
 * alongside each attempt when skipping is allowed and may end the stage itself.
 */
#include "game/core/LevelManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"

namespace CoreMechanic {

namespace {

// Runs `fn` when the scope is left in any way (return, error, cancellation, destruction).
template <typename Fn>
struct OnExit {
    Fn fn;
    ~OnExit() { fn(); }
};
template <typename Fn>
OnExit(Fn) -> OnExit<Fn>;

}  // namespace

LevelManager::LevelManager(EntitiesManager& entitiesManager, GameInput::IInput& input,
                           ILevelFlowUI& uiManager, Map::LevelBuilder& levelBuilder,
                           LevelAnimator& levelAnimator, RuleSetOf callbacksProvider,
                           const Configs::LevelsConfig& config, Services::Settings& settings,
                           Engine::IKeyValueStore& store, Themes::ThemeAnimatorOf themeAnimators)
    : _levelBuilder(&levelBuilder),
      _levelAnimator(&levelAnimator),
      _config(&config),
      _uiManager(&uiManager),
      _entitiesManager(&entitiesManager),
      _input(&input),
      _settings(&settings),
      _callbacksProvider(std::move(callbacksProvider)),
      _store(&store),
      _themeAnimators(std::move(themeAnimators)),
      _theme(settings.Theme()) {
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { _theme = std::move(theme); });
    // The restart button follows the engine: off from the start of a swipe until the board is
    // ready again, so a press cannot fall in the middle of a move.
    _readySubscription =
        entitiesManager.ReadyToMove.Subscribe([this] { _uiManager->SetRestartInteractable(true); });
    _movementSubscription =
        entitiesManager.MovementStarted.Subscribe([this] { _uiManager->SetRestartInteractable(false); });
    _restartSubscription = uiManager.RestartClicked().Subscribe([this] { OnRestartClicked(); });
}

LevelManager::~LevelManager() {
    if (_swipesCounterCts)
        _swipesCounterCts->Cancel();
    // These handlers capture this manager, and their events belong to objects that may live on.
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    _entitiesManager->ReadyToMove.Unsubscribe(_readySubscription);
    _entitiesManager->MovementStarted.Unsubscribe(_movementSubscription);
    _uiManager->RestartClicked().Unsubscribe(_restartSubscription);
}

int LevelManager::CurrentStage() const {
    const int64_t stage = _store->GetInt(kCurrentStageKey, 0);
    // The range is checked before narrowing: with a 32-bit int, a stored 4294967297 would turn
    // into stage 1 in the cast. The stored value itself is left as it is.
    if (stage < 0 || stage > std::numeric_limits<int>::max()) {
        Engine::Log::Warning("\"CurrentStage\" holds " + std::to_string(stage) +
                             ", which is no stage index; the level starts at its first stage");
        return 0;
    }
    return static_cast<int>(stage);
}

void LevelManager::SetCurrentStage(int stage) {
    _store->SetInt(kCurrentStageKey, stage);
}

Themes::IThemeAnimator& LevelManager::ThemeAnimator() const {
    // The animator is looked up on each call, so a theme change during a stage is followed from
    // the next call on.
    if (!_theme)
        throw std::logic_error("the level manager has heard of no theme yet");
    return _themeAnimators(*_theme);
}

Engine::Task<> LevelManager::PlayLevel(std::shared_ptr<const Map::Level> level, bool isPremium,
                                       Engine::CancellationToken ct, std::function<void()> onLevelEnd) {
    _isPremium = isPremium;
    Engine::Log::Info("Started level " + level->Name());
    _currentLevel = level;
    const int stages = static_cast<int>(level->Grids().size());
    // A level of 3 stages with 3 stored starts again at 0. The raw value is tested as well because
    // CurrentStage already reports a negative number as 0, which would leave it in the store.
    if (CurrentStage() >= stages || _store->GetInt(kCurrentStageKey, 0) < 0)
        SetCurrentStage(0);
    const bool isStaged = level->IsStaged();
    LevelStarted.Raise();

    bool isFirstStage = true;
    while (CurrentStage() < stages) {
        const int stage = CurrentStage();
        if (isStaged)
            StageStarted.Raise(stage);
        // Not awaited, so that the wait below listens while the board is still coming in. The
        // turn's token is not passed on either: a cancelled turn leaves the setup running to its
        // end.
        StartStage(level->Grids()[static_cast<size_t>(stage)], isFirstStage).Forget();
        std::shared_ptr<Entities::Block> winner = co_await WaitForLevelCompletion(ct);
        if (isStaged)
            StageCompleted.Raise(stage);
        co_await EndStage(std::move(winner));
        ThemeAnimator().OnLevelEnded();
        isFirstStage = false;
        // The last stage is recorded together with the level's end.
        if (stage + 1 >= stages)
            break;
        SetCurrentStage(stage + 1);
    }
    // Listeners still read the last stage from CurrentStage here, as the reset follows.
    LevelCompleted.Raise();
    // The reset and the caller's own record go in together, so the store does not show the level
    // back at its first stage without its end recorded. Until then a level of 3 stages still holds
    // 2, and an interruption replays that last stage.
    _store->Atomically([&] {
        SetCurrentStage(0);
        if (onLevelEnd)
            onLevelEnd();
    });
}

Engine::Task<> LevelManager::StartStage(Map::LevelGrid stage, bool isFirstStage) {
    // Counts the setups and restarts under way; the guard takes this one off again even when the
    // task fails.
    ++_boardTasks;
    OnExit done{[this] { --_boardTasks; }};
    _uiManager->SetRestartInteractable(false);
    _currentStage = stage;
    BeginSwipesCount(stage);
    // Does nothing unless a hide is due, for example when a cancelled turn is played again on a
    // board nobody has won.
    co_await Hide(false, true);
    if (!_isPremium)
        AdPlaceReached.Raise();
    LevelHidden.Raise();
    _entitiesManager->OnLevelHidden();
    _builtLevel = InitLevel(stage);
    _entitiesManager->InitLevel(_builtLevel, _callbacksProvider(stage));
    // Raised before the event, so listeners already read the new count.
    ++_boardsSetUp;
    BoardSetUp.Raise();
    // The panel is not waited for; it runs while the board slides in.
    if (isFirstStage)
        _uiManager->OnBeforeNewLevel(_currentLevel, CurrentStage(), true).Forget();
    else
        _uiManager->OnBeforeNewStage(stage).Forget();
    co_await Show(false);
    ThemeAnimator().OnLevelStarted();
    _uiManager->OnStageStarted(stage);
    _entitiesManager->StartLevel();
    _uiManager->SetRestartInteractable(true);
}

Engine::Task<> LevelManager::EndStage(std::shared_ptr<Entities::Block> block) {
    _uiManager->OnStageCompleted(_currentStage);
    _uiManager->SetRestartInteractable(false);
    // PlayLevel waits for this, so the next stage's slide begins after the win animation has
    // ended.
    co_await ThemeAnimator().AnimateWin(std::move(block), _currentStage.LevelType());
}

Engine::Task<std::shared_ptr<Entities::Block>> LevelManager::WaitForLevelCompletion(
    Engine::CancellationToken ct) {
    // A separate flag is needed because CountSwipes ends a level with a null block, so the winner
    // alone could not tell that the stage is over.
    bool completed = false;
    std::shared_ptr<Entities::Block> winner;
    const Engine::SubscriptionHandle subscription =
        _entitiesManager->LevelCompleted.Subscribe([&](std::shared_ptr<Entities::Block> block) {
            winner = std::move(block);
            completed = true;
            // Set in the handler rather than after the wait, so the hide stays due even if the
            // turn is cancelled right after the win.
            _animateHide = true;
        });
    // Declared after the locals the handler writes to, so it unsubscribes before they are
    // destroyed. It also stops the swipe count, and with it a skip offer still on screen.
    OnExit cleanup{[this, subscription] {
        if (_swipesCounterCts)
            _swipesCounterCts->Cancel();
        _entitiesManager->LevelCompleted.Unsubscribe(subscription);
    }};
    co_await Engine::WaitUntil([&completed] { return completed; }, ct);
    co_return winner;
}

Engine::Task<> LevelManager::Hide(bool force, bool animate) {
    if (!_animateHide && !force)
        co_return;
    _entitiesManager->UpdateTrails(false);
    // Both flags change before the slide is awaited: a second call meanwhile does not start
    // another slide, and a hide cancelled in its pause still leaves the show due.
    _animateHide = false;
    _animateShow = true;
    co_await _levelAnimator->AnimateHide(animate, LevelChangeDirection);
}

Engine::Task<> LevelManager::Show(bool force) {
    if (!_animateShow && !force)
        co_return;
    _animateShow = false;
    co_await _levelAnimator->AnimateShow(LevelChangeDirection);
}

void LevelManager::BeginSwipesCount(const Map::LevelGrid& stage) {
    if (!_settings->allowSkip)
        return;
    // Replacing the source would not stop the old task, so it is cancelled first. A restart comes
    // through here too, which sets the count back to 0.
    if (_swipesCounterCts)
        _swipesCounterCts->Cancel();
    _swipesCounterCts = std::make_unique<Engine::CancellationSource>();
    CountSwipes(stage.Difficulty(), _swipesCounterCts->Token()).Forget();
}

Engine::Task<> LevelManager::CountSwipes(Map::Difficulty difficulty, Engine::CancellationToken ct) {
    int swipes = 0;
    const Engine::SubscriptionHandle subscription =
        _entitiesManager->MovementCompleted.Subscribe([&swipes] { ++swipes; });
    OnExit cleanup{[this, subscription] { _entitiesManager->MovementCompleted.Unsubscribe(subscription); }};
    const int threshold = _config->GetRewardedSwipesCount(difficulty);
    // The count is polled once a frame: with a threshold of 10 the offer follows the tenth
    // completed swipe. A threshold of 0 or less offers at once.
    while (swipes < threshold)
        co_await Engine::NextFrame(ct);
    // A watched video ends the stage through the engine, with no winning block to name, so
    // PlayLevel goes on as after a win.
    if (co_await _uiManager->PromptSkip(ct))
        _entitiesManager->EndLevel(nullptr);
}

void LevelManager::OnRestartClicked() {
    // Nothing to restart before the first board stands.
    if (!_builtLevel.Entities)
        return;
    // Listeners hear this while the old board still stands.
    Restarted.Raise();
    RestartLevel().Forget();
}

Engine::Task<> LevelManager::RestartLevel() {
    ++_boardTasks;
    OnExit done{[this] { --_boardTasks; }};
    _uiManager->SetRestartInteractable(false);
    BeginSwipesCount(_currentStage);
    // Keeps swipes out while entities are hidden, replaced and shown. The lock is a new object for
    // each restart, so removing it leaves other restrictions in place.
    const auto lock = std::make_shared<GameInput::InputLock>();
    _input->AddRestriction(lock);
    // However the restart ends, its lock goes.
    OnExit unlock{[this, lock] { std::erase(_input->Restrictions(), lock); }};
    _uiManager->HideTutorial();
    co_await _entitiesManager->HideEntities();
    LevelHidden.Raise();
    if (!_isPremium)
        AdPlaceReached.Raise();
    // Entities are made anew from the stage kept by StartStage, and the rule set is asked for
    // again. The board itself does not slide, so the hide and show flags stay as they are.
    _builtLevel = _levelBuilder->RespawnEntities(_currentStage, _builtLevel);
    _entitiesManager->RestartLevel(_builtLevel, _callbacksProvider(_currentStage));
    ++_boardsSetUp;
    BoardSetUp.Raise();
    co_await _entitiesManager->ShowEntities();
    _uiManager->OnStageStarted(_currentStage);
    // Removed here so that input is free before the button comes back; the guard then finds
    // nothing left to erase.
    std::erase(_input->Restrictions(), lock);
    _uiManager->SetRestartInteractable(true);
}

Map::BuiltLevel LevelManager::InitLevel(const Map::LevelGrid& stage) {
    return _levelBuilder->Build(stage);
}

}  // namespace CoreMechanic
