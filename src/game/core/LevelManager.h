#pragma once
// Plays one level from its first unplayed stage to its completion. For every stage it slides the
// previous board away (after a won stage), builds the new one, hands it to the swipe engine with the
// stage's rule set, slides it in, waits until the rule set reports the stage won, plays the theme's win
// animation and moves on. It restarts the current stage on request, counts the swipes spent on a
// stage and, past the difficulty's threshold, offers a rewarded video that skips the stage, and it
// raises the events that analytics, advertising, the rate-us popup and the network check hang on.
//
// Saved: "CurrentStage", the next stage to play in the current level, advanced after every won stage
// but the last. The level's end resets it in the same store transaction as the caller's own writes
// (the sequence's move to the next level), so a killed process never replays a finished level nor
// skips one.
//
// Events of one level, in order: LevelStarted; per stage StageStarted(i) (staged levels only),
// AdPlaceReached (unless premium) and LevelHidden as the old board is gone, StageCompleted(i) (staged
// levels only); finally LevelCompleted. A restart raises Restarted, then LevelHidden and AdPlaceReached.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/ILevelFlowUI.h"
#include "game/core/LevelAnimator.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/map/BuiltLevel.h"
#include "game/core/map/Level.h"
#include "game/core/map/LevelBuilder.h"
#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/services/Settings.h"
#include "game/themes/IThemeAnimator.h"

namespace CoreMechanic {

class LevelManager {
public:
    static constexpr std::string_view kCurrentStageKey = "CurrentStage";

    // The rule set a stage is played under (CallbacksProvider's indexer).
    using RuleSetOf = std::function<EntitiesManager::Callbacks&(const Map::LevelGrid&)>;

    // Every collaborator must outlive the manager.
    LevelManager(EntitiesManager& entitiesManager, GameInput::IInput& input, ILevelFlowUI& uiManager,
                 Map::LevelBuilder& levelBuilder, LevelAnimator& levelAnimator, RuleSetOf callbacksProvider,
                 const Configs::LevelsConfig& config, Services::Settings& settings,
                 Engine::IKeyValueStore& store, Themes::ThemeAnimatorOf themeAnimators);
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    Engine::Event<> LevelCompleted;
    Engine::Event<> LevelStarted;
    Engine::Event<int> StageStarted;
    Engine::Event<int> StageCompleted;
    Engine::Event<> Restarted;
    Engine::Event<> LevelHidden;
    Engine::Event<> AdPlaceReached;
    // A board was set up (a new stage or a restart) and stands in the swipe engine.
    Engine::Event<> BoardSetUp;

    // The direction the board slides in and out; (0, 0) slides left.
    Engine::Vector2Int LevelChangeDirection;

    // Plays the level to its completion; cancellable only while a stage waits to be won (the stored
    // stage is kept then). `onLevelEnd` runs inside the store transaction that resets the stored stage.
    Engine::Task<> PlayLevel(std::shared_ptr<const Map::Level> level, bool isPremium,
                             Engine::CancellationToken ct, std::function<void()> onLevelEnd = {});
    // Slides the board out (when a stage was won, or forced) and in (when it slid out, or forced).
    Engine::Task<> Hide(bool force, bool animate);
    Engine::Task<> Show(bool force);
    void OnRestartClicked();

    // The stored stage index (read from the store on every call).
    int CurrentStage() const;
    void SetCurrentStage(int stage);

    const std::shared_ptr<const Map::Level>& CurrentLevel() const { return _currentLevel; }
    const Map::BuiltLevel& Built() const { return _builtLevel; }
    // The stage on the board, and how many boards (new stages and restarts) have been set up so far.
    const Map::LevelGrid& CurrentStageGrid() const { return _currentStage; }
    int BoardsSetUp() const { return _boardsSetUp; }
    // A stage start or a restart is still setting up the board (they run detached, beside the level).
    bool IsChangingBoard() const { return _boardTasks > 0; }

private:
    Engine::Task<> StartStage(Map::LevelGrid stage, bool isFirstStage);
    Engine::Task<> EndStage(std::shared_ptr<Entities::Block> block);
    Engine::Task<std::shared_ptr<Entities::Block>> WaitForLevelCompletion(Engine::CancellationToken ct);
    void BeginSwipesCount(const Map::LevelGrid& stage);
    Engine::Task<> CountSwipes(Map::Difficulty difficulty, Engine::CancellationToken ct);
    Engine::Task<> RestartLevel();
    Map::BuiltLevel InitLevel(const Map::LevelGrid& stage);
    Themes::IThemeAnimator& ThemeAnimator() const;

    Map::LevelBuilder* _levelBuilder;
    LevelAnimator* _levelAnimator;
    const Configs::LevelsConfig* _config;
    ILevelFlowUI* _uiManager;
    EntitiesManager* _entitiesManager;
    GameInput::IInput* _input;
    Services::Settings* _settings;
    RuleSetOf _callbacksProvider;
    Engine::IKeyValueStore* _store;
    Themes::ThemeAnimatorOf _themeAnimators;

    std::shared_ptr<const Map::Level> _currentLevel;
    Map::LevelGrid _currentStage;
    std::shared_ptr<Themes::Theme> _theme;
    Map::BuiltLevel _builtLevel;
    bool _animateHide = false;
    bool _animateShow = false;
    std::unique_ptr<Engine::CancellationSource> _swipesCounterCts;
    bool _isPremium = false;
    int _boardsSetUp = 0;
    int _boardTasks = 0;

    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _readySubscription;
    Engine::SubscriptionHandle _movementSubscription;
    Engine::SubscriptionHandle _restartSubscription;
};

}  // namespace CoreMechanic
