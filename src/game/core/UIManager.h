#pragma once
// Decides which heads-up panels are on screen around levels and stages: the level panel (caption and
// restart button), the progress bar towards the next special level, the stage bar of staged levels,
// the boss panel of boss levels, the tutorial hints, the win particles and sound, and the two
// rewarded-video offers (the bonus prompt and the skip button). It owns no panel: the UI factory makes
// and caches them, and it drives them through their interfaces.
//
// Which panels a level's first stage gets (OnBeforeNewLevel):
//   one stage           progress bar active, a left-over stage bar hidden, caption shown
//   several stages      progress bar inactive, a new stage bar (stages, completed), caption shown
//   merge-target/paint  progress bar inactive, the boss panel first (input locked meanwhile), no caption

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/configs/Rewarded.h"
#include "game/core/IBoardAssistView.h"
#include "game/core/ILevelFlowUI.h"
#include "game/core/map/Level.h"
#include "game/core/rules/IBossFeedback.h"
#include "game/game_input/IInput.h"
#include "game/game_ui/IUIFactory.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"

namespace CoreMechanic {

class EntitiesManager;
class LevelProvider;

class UIManager : public ILevelFlowUI, public IBossFeedback, public IBoardAssistView {
public:
    // The hints of one stage's tutorial while they run; Hide() removes them.
    class ITutorial {
    public:
        virtual ~ITutorial() = default;
        virtual void Hide() = 0;
    };
    // Starts the tutorial of a stage with these hinted swipes.
    using TutorialOf = std::function<std::unique_ptr<ITutorial>(std::vector<Engine::Vector2Int> swipes)>;

    // Every collaborator must outlive the manager.
    UIManager(Services::Settings& settings, GameUI::IUIFactory& uiFactory, LevelProvider& levelProvider,
              GameInput::IInput& input, Sounds::ISoundPlayer& soundPlayer, EntitiesManager& entitiesManager);
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Without one, stages show no tutorial.
    void SetTutorialFactory(TutorialOf tutorialOf) { _tutorialOf = std::move(tutorialOf); }

    // The game loop's start: the progress bar and the level panel.
    void Init();
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    // Points the progress bar at the next special level, or at the next bonus slot.
    void UpdateProgressBar();

    Engine::Event<>& RestartClicked() override { return _restartClicked; }
    // The restart key: the same as the level panel's button, and only while that button is enabled.
    void PressRestart();
    bool IsRestartInteractable() const override { return _restartInteractable; }
    void SetRestartInteractable(bool isActive) override;
    Engine::Task<> OnBeforeNewLevel(std::shared_ptr<const Map::Level> level, int completedStages,
                                    bool animate) override;
    Engine::Task<> OnBeforeNewStage(const Map::LevelGrid& stage) override;
    void OnStageStarted(const Map::LevelGrid& stage) override;
    void OnStageCompleted(const Map::LevelGrid& stage) override;
    void HideTutorial() override;
    // The undo and hint (BoardAssist): the level panel's buttons, the hint's tutorial hand and line.
    Engine::Event<>& UndoClicked() override { return _undoClicked; }
    Engine::Event<>& HintClicked() override { return _hintClicked; }
    void SetUndoInteractable(bool isActive) override;
    void ShowHint(Engine::Vector2Int direction) override;
    void ShowNoHint() override;
    void SetDeadEnd(bool isDeadEnd) override;
    Engine::Task<bool> PromptSkip(Engine::CancellationToken ct) override;

    // Shows the boss panel of a merge-target or paint stage (std::out_of_range for another kind).
    Engine::Task<> SpawnBossUI(const Map::LevelGrid& stage, bool animate);
    // After each level of a game mode: boss panels retire and the progress bar steps on (animate), or
    // the stage bar and boss panel just go (no animation).
    Engine::Task<> OnLevelEnded(std::shared_ptr<const Map::Level> level, bool animate);
    // Offers a bonus pack; true when the player earned it. Ends only with the prompt's answer.
    Engine::Task<bool> PromptRewarded(std::shared_ptr<const Configs::Rewarded> rewarded);
    // A bonus series of `levelsCount` levels starts (`completed` done) and ends.
    void BeginRewarded(int levelsCount, int completed);
    void EndRewarded();
    std::shared_ptr<GameUI::INetworkPrompt> GetNetworkPrompt();
    void BossFeedback(int feedback) override;

    // Screen height / 2960: the UI is drawn 1:1 at the reference height of 2960 pixels.
    static float ScaleFactor(float screenHeight) { return screenHeight / 2960.0f; }
    static float ParticlesScale(float screenHeight) { return ScaleFactor(screenHeight) * 100.0f; }

    const std::shared_ptr<GameUI::IStageBar>& StageBar() const { return _stageBar; }
    const std::shared_ptr<GameUI::IBossUI>& BossUI() const { return _bossUI; }
    const std::shared_ptr<GameUI::IProgressBar>& ProgressBar() const { return _progressBar; }
    bool HasTutorial() const { return _tutorial != nullptr; }

private:
    void HideStageBar();
    void PlayWinParticles();
    void HideBossPanel();
    Engine::Task<> HideBossUI();

    Engine::Event<> _restartClicked;
    Engine::Event<> _undoClicked;
    Engine::Event<> _hintClicked;
    Services::Settings* _settings;
    GameUI::IUIFactory* _uiFactory;
    LevelProvider* _levelProvider;
    EntitiesManager* _entitiesManager;
    Sounds::ISoundPlayer* _soundPlayer;
    GameInput::IInput* _input;
    std::shared_ptr<GameUI::ILevelUI> _levelUI;
    std::shared_ptr<GameUI::IProgressBar> _progressBar;
    Engine::UI::UIParticles* _winParticles = nullptr;
    std::unique_ptr<ITutorial> _tutorial;
    std::shared_ptr<GameUI::IBossUI> _bossUI;
    bool _isCurrentLevelStaged = false;
    bool _restartInteractable = false;
    // A bonus-series bar is the current bar (BeginRewarded found one to show).
    bool _hasBonusBar = false;
    std::shared_ptr<GameUI::IStageBar> _stageBar;
    std::shared_ptr<const Map::Level> _currentLevel;
    std::shared_ptr<Themes::Theme> _theme;
    TutorialOf _tutorialOf;

    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _levelUISubscription;
    Engine::SubscriptionHandle _undoSubscription;
    Engine::SubscriptionHandle _hintSubscription;
    Engine::SubscriptionHandle _stageBarSubscription;
    Engine::SubscriptionHandle _bossUISubscription;
};

}  // namespace CoreMechanic
