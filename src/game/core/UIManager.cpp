/*
 * Turns calls from the level flow into panel changes: a level start settles the boss panel,
 * caption, progress bar and stage bar, a stage start or a hint request puts up a tutorial, and
 * wins and level ends step the bars on. Init must run before the level panel and progress bar can
 * react; until then, and where the factory returns no panel, the null checks turn such calls into
 * no-ops. Button clicks travel the other way, relayed through the manager's own events. Panels
 * that close themselves are dropped through their Closed event, so the stage bar and boss panel
 * pointers can become null between two calls or during a wait.
 */
#include "game/core/UIManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/UIParticles.h"

#include "game/core/board/EntityTypes.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/LevelTypeExtensions.h"
#include "game/game_input/InputLock.h"
#include "game/themes/Theme.h"

namespace CoreMechanic {

namespace {

// Runs fn when its scope ends, whether by return, by exception or by the destruction of a
// suspended coroutine's frame. fn must not throw, since an exception leaving a destructor
// terminates the program.
template <typename Fn>
struct OnExit {
    Fn fn;
    ~OnExit() { fn(); }
};
template <typename Fn>
OnExit(Fn) -> OnExit<Fn>;

}  // namespace

UIManager::UIManager(Services::Settings& settings, GameUI::IUIFactory& uiFactory,
                     LevelProvider& levelProvider, GameInput::IInput& input,
                     Sounds::ISoundPlayer& soundPlayer, EntitiesManager& entitiesManager)
    : _settings(&settings),
      _uiFactory(&uiFactory),
      _levelProvider(&levelProvider),
      _entitiesManager(&entitiesManager),
      _soundPlayer(&soundPlayer),
      _input(&input) {
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
}

// The handlers capture this, and the panels are shared with the factory and may outlive the
// manager, so they are detached here. A handle counts only while its panel pointer is set, hence
// the checks.
UIManager::~UIManager() {
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    if (_levelUI) {
        _levelUI->RestartClicked().Unsubscribe(_levelUISubscription);
        _levelUI->UndoClicked().Unsubscribe(_undoSubscription);
        _levelUI->HintClicked().Unsubscribe(_hintSubscription);
    }
    if (_stageBar)
        _stageBar->Closed().Unsubscribe(_stageBarSubscription);
    if (_bossUI)
        _bossUI->Closed().Unsubscribe(_bossUISubscription);
}

// A null theme is stored too: the win sound then stays silent, while the particles of the last
// real theme remain in use.
void UIManager::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    _theme = theme;
    if (theme)
        _winParticles = _uiFactory->GetWinParticles(theme->ui.effects.winParticles);
}

// Meant to run once: a second call would overwrite the three handles, and the destructor could no
// longer detach the first set of handlers.
void UIManager::Init() {
    _progressBar = _uiFactory->GetProgressBar();
    _levelUI = _uiFactory->GetLevelUI();
    if (_levelUI) {
        _levelUISubscription = _levelUI->RestartClicked().Subscribe([this] { _restartClicked.Raise(); });
        _undoSubscription = _levelUI->UndoClicked().Subscribe([this] { _undoClicked.Raise(); });
        _hintSubscription = _levelUI->HintClicked().Subscribe([this] { _hintClicked.Raise(); });
    }
    UpdateProgressBar();
}

void UIManager::UpdateProgressBar() {
    const std::shared_ptr<Map::Level> next = _levelProvider->NextSpecialLevel();
    const int target = Stats::LevelsTillNextSpecial();
    if (!_progressBar)
        return;
    if (next)
        _progressBar->SetTarget(next, target);
    else
        _progressBar->SetRewarded(target);
}

// The flag starts false, so the key does nothing until SetRestartInteractable(true) has been
// called.
void UIManager::PressRestart() {
    if (_restartInteractable)
        _restartClicked.Raise();
}

void UIManager::SetRestartInteractable(bool isActive) {
    _restartInteractable = isActive;
    if (_levelUI)
        _levelUI->SetRestartInteractable(isActive);
}

Engine::Task<> UIManager::OnBeforeNewLevel(std::shared_ptr<const Map::Level> level, int completedStages,
                                           bool animate) {
    _currentLevel = level;
    _isCurrentLevelStaged = level->IsStaged();
    const bool isBoss = Map::LevelTypeExtensions::IsBoss(level->LevelType());
    // The panel's introduction is awaited before the caption and bars below change.
    // completedStages is the zero-based index of the stage about to be played; at() throws
    // std::out_of_range if it is not below the stage count.
    if (isBoss)
        co_await SpawnBossUI(level->Grids().at(static_cast<size_t>(completedStages)), animate);
    HideTutorial();
    if (_levelUI && isBoss)
        _levelUI->HideText();
    else if (_levelUI)
        _levelUI->UpdateText();
    if (_progressBar)
        _progressBar->SetActive(!_isCurrentLevelStaged && !isBoss);
    // The previous level's bar stays on screen until the next level starts.
    HideStageBar();
    if (_isCurrentLevelStaged) {
        _stageBar = _uiFactory->GetStageBar();
        if (!_stageBar)
            co_return;
        // The handler compares a raw pointer, so a late Closed from an earlier bar cannot drop its
        // successor. Capturing the shared_ptr instead would let the bar's own event keep the bar
        // alive.
        GameUI::IStageBar* bar = _stageBar.get();
        _stageBarSubscription = _stageBar->Closed().Subscribe([this, bar] {
            if (_stageBar.get() == bar)
                _stageBar.reset();
        });
        _stageBar->SetTarget(static_cast<int>(level->Grids().size()), completedStages);
    }
}

Engine::Task<> UIManager::OnBeforeNewStage(const Map::LevelGrid& stage) {
    HideTutorial();
    if (Map::LevelTypeExtensions::IsBoss(stage.LevelType()))
        co_await SpawnBossUI(stage, _bossUI == nullptr);
}

// Picks the entity type matching the stage's level type, subscribes to a panel from the factory,
// then shows it with the first entity of that type while input is locked. The type is checked
// before anything is touched, so an unsupported stage throws with the panels unchanged.
Engine::Task<> UIManager::SpawnBossUI(const Map::LevelGrid& stage, bool animate) {
    Entities::EntityTypes bossType;
    switch (stage.LevelType()) {
        case Map::LevelType::BossMergeTarget:
            bossType = Entities::EntityTypes::BossMergeTarget;
            break;
        case Map::LevelType::BossPaint:
            bossType = Entities::EntityTypes::BossPaint;
            break;
        default:
            throw std::out_of_range("stage.levelType: no boss panel for level type " +
                                    std::to_string(static_cast<int>(stage.LevelType())));
    }
    if (_progressBar)
        _progressBar->SetActive(false);
    // Detaches from the old panel before its handle is overwritten; if the factory hands out the
    // same cached panel again, it would otherwise carry two handlers.
    if (_bossUI)
        _bossUI->Closed().Unsubscribe(_bossUISubscription);
    _bossUI = _uiFactory->GetBossUI();
    if (!_bossUI)
        co_return;
    GameUI::IBossUI* panel = _bossUI.get();
    _bossUISubscription = _bossUI->Closed().Subscribe([this, panel] {
        if (_bossUI.get() == panel)
            _bossUI.reset();
    });
    // Stays default-constructed if the stage holds no entity of the boss type; the panel is shown
    // all the same.
    Map::EntityDescription boss;
    const auto& entities = stage.Entities();
    auto found =
        std::find_if(entities.begin(), entities.end(),
                     [bossType](const Map::EntityDescription& entity) { return entity.type == bossType; });
    if (found != entities.end())
        boss = *found;
    // No swipes while the boss is introduced.
    const auto lock = std::make_shared<GameInput::InputLock>();
    _input->AddRestriction(lock);
    // Lifts the lock even if Show throws or the coroutine is destroyed while waiting. On the
    // normal path the erase after the wait has already done so, and the second erase finds
    // nothing.
    OnExit unlock{[this, lock] { std::erase(_input->Restrictions(), lock); }};
    // This copy keeps the panel alive through the wait, as its Closed handler may reset _bossUI
    // meanwhile.
    const std::shared_ptr<GameUI::IBossUI> shown = _bossUI;
    co_await shown->Show(boss, animate);
    std::erase(_input->Restrictions(), lock);
    if (_levelUI)
        _levelUI->HideText();
}

void UIManager::OnStageStarted(const Map::LevelGrid& stage) {
    const std::vector<Engine::Vector2Int>* swipes = stage.Swipes();
    if (swipes == nullptr || swipes->empty() || !_tutorialOf)
        return;
    // The old hints go before the factory runs, because a Tutorial shows its first hint in its
    // constructor. The check above also keeps out empty lists, which that constructor rejects.
    HideTutorial();
    _tutorial = _tutorialOf(*swipes);
}

void UIManager::OnStageCompleted(const Map::LevelGrid& stage) {
    (void)stage;
    PlayWinParticles();
    if (_theme)
        _soundPlayer->Play(_theme->WinSound());
    if (_isCurrentLevelStaged && _stageBar)
        _stageBar->Next();
}

// Without animation the panels go at once and the progress bar does not step. With it, a boss
// level waits 1.5 s after Complete() before the bar steps; other levels step straight away.
Engine::Task<> UIManager::OnLevelEnded(std::shared_ptr<const Map::Level> level, bool animate) {
    if (!animate) {
        HideStageBar();
        HideBossPanel();
        co_return;
    }
    if (Map::LevelTypeExtensions::IsBoss(level->LevelType())) {
        HideStageBar();
        if (_bossUI)
            _bossUI->Complete();
        co_await Engine::Delay(1.5);
        // Runs detached, so the panel goes 0.5 s later, about 2 s after Complete(), without
        // delaying the progress bar or the caller.
        HideBossUI().Forget();
    }
    if (!_progressBar)
        co_return;
    try {
        _progressBar->Next();
    } catch (const std::out_of_range& error) {
        // A bar that cannot step further is logged and not passed on, so the level flow awaiting
        // this task continues.
        Engine::Log::Error(std::string("progress bar: ") + error.what());
    }
}

Engine::Task<> UIManager::HideBossUI() {
    co_await Engine::Delay(0.5);
    HideBossPanel();
}

Engine::Task<bool> UIManager::PromptRewarded(std::shared_ptr<const Configs::Rewarded> rewarded) {
    const std::shared_ptr<GameUI::IRewardedPrompt> prompt = _uiFactory->GetRewardedPrompt();
    if (!prompt)
        throw std::logic_error("the UI has no bonus prompt to offer the pack with");
    prompt->Show(std::move(rewarded));
    // The handler shares ownership of the answer, so it never writes into a destroyed coroutine
    // frame.
    auto watched = std::make_shared<std::optional<bool>>();
    const Engine::SubscriptionHandle subscription =
        prompt->RewardWatched().Subscribe([watched](bool value) { *watched = value; });
    const std::optional<bool>* answer = watched.get();
    co_await Engine::WaitUntil([answer] { return answer->has_value(); });
    // Detached before Hide(), so nothing raised while hiding can change the answer returned below.
    prompt->RewardWatched().Unsubscribe(subscription);
    prompt->Hide();
    co_return **watched;
}

Engine::Task<bool> UIManager::PromptSkip(Engine::CancellationToken ct) {
    const std::shared_ptr<GameUI::ISkipButton> skipButton = _uiFactory->GetSkipButton();
    // Without a skip button there is no offer: the stage goes on until it is won.
    if (!skipButton) {
        // The condition never holds, so only cancellation through ct can end this wait.
        co_await Engine::WaitUntil([] { return false; }, ct);
        co_return false;
    }
    auto isWatched = std::make_shared<std::optional<bool>>();
    auto subscription = std::make_shared<Engine::SubscriptionHandle>();
    // A video not watched to the end leaves the button on screen.
    *subscription = skipButton->RewardWatched().Subscribe([isWatched](bool watched) {
        if (watched)
            *isWatched = true;
    });
    // A guard and not plain statements after the wait, because cancellation may leave the
    // coroutine without reaching them. The button is hidden and detached on those paths too.
    OnExit hide{[skipButton, subscription] {
        skipButton->RewardWatched().Unsubscribe(*subscription);
        skipButton->Hide();
    }};
    const std::optional<bool>* answer = isWatched.get();
    co_await Engine::WaitUntil([answer] { return answer->has_value(); }, ct);
    co_return true;
}

// Sets up the bonus bar in one of two ways. With newMapOnBonusTheme the ordinary bar is switched
// off and the target is one less than the series: 5 levels give 4. Otherwise the ordinary bar
// stays as a secondary one, is passed to the bonus bar, and the target is the full 5.
void UIManager::BeginRewarded(int levelsCount, int completed) {
    // Either bar may be missing while the UI has no template for it: the series then shows no bar.
    std::shared_ptr<GameUI::IBossProgressBar> bossBar;
    if (_settings->newMapOnBonusTheme) {
        if (_progressBar)
            _progressBar->SetActive(false);
        bossBar = _uiFactory->GetBossProgressBar();
        if (bossBar)
            bossBar->SetTarget(levelsCount - 1, completed, nullptr);
    } else {
        if (_progressBar) {
            _progressBar->SetTarget(_levelProvider->NextSpecialLevel(), -1);
            _progressBar->SetSecondary(true);
        }
        bossBar = _uiFactory->GetBossProgressBar();
        if (bossBar)
            bossBar->SetTarget(levelsCount, completed, _progressBar.get());
    }
    // Records whether _progressBar is really replaced. If not, it still holds the ordinary bar,
    // which EndRewarded must not hide.
    _hasBonusBar = bossBar != nullptr;
    if (bossBar)
        _progressBar = bossBar;
}

void UIManager::EndRewarded() {
    if (const std::shared_ptr<GameUI::IProgressBar> bonusBar = _progressBar; bonusBar && _hasBonusBar)
        bonusBar->Hide();
    _hasBonusBar = false;
    _progressBar = _uiFactory->GetProgressBar();
    // Undoes what BeginRewarded did to the ordinary bar, by the same setting, so that setting has
    // to keep its value during a series. UpdateProgressBar then replaces the target set for the
    // series.
    if (_progressBar) {
        if (_settings->newMapOnBonusTheme)
            _progressBar->SetActive(true);
        else
            _progressBar->SetSecondary(false);
    }
    UpdateProgressBar();
}

void UIManager::SetUndoInteractable(bool isActive) {
    if (_levelUI)
        _levelUI->SetUndoInteractable(isActive);
}

// Reuses the stage tutorial with a single swipe, so the hint disappears at the player's next
// swipe. Running hints are removed even when no tutorial factory is set.
void UIManager::ShowHint(Engine::Vector2Int direction) {
    HideTutorial();
    if (_tutorialOf)
        _tutorial = _tutorialOf({direction});
}

void UIManager::ShowNoHint() {
    if (_levelUI)
        _levelUI->ShowNoHint();
}

void UIManager::SetDeadEnd(bool isDeadEnd) {
    if (_levelUI)
        _levelUI->SetDeadEnd(isDeadEnd);
}

void UIManager::HideTutorial() {
    if (_tutorial)
        _tutorial->Hide();
    _tutorial.reset();
}

std::shared_ptr<GameUI::INetworkPrompt> UIManager::GetNetworkPrompt() {
    return _uiFactory->GetNetworkPrompt();
}

void UIManager::BossFeedback(int feedback) {
    if (_bossUI)
        _bossUI->Feedback(feedback);
}

void UIManager::PlayWinParticles() {
    if (_winParticles == nullptr)
        return;
    if (Engine::ParticleSystem* system = _winParticles->System())
        system->Play();
}

void UIManager::HideStageBar() {
    // The local copy keeps the bar alive during Hide(): should that raise Closed, the handler
    // resets _stageBar in the middle of the call. HideBossPanel does the same for its panel.
    if (const std::shared_ptr<GameUI::IStageBar> bar = _stageBar)
        bar->Hide();
    _stageBar.reset();
}

void UIManager::HideBossPanel() {
    if (const std::shared_ptr<GameUI::IBossUI> panel = _bossUI)
        panel->Hide();
    _bossUI.reset();
}

}  // namespace CoreMechanic
