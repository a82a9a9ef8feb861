#pragma once
// The board harness with the level animator and the level manager on top: a UI and a theme animator
// that write down what they were asked, a recording rule set, an in-memory store, and quick slides.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/tasks/Awaitables.h"

#include "game/board/BoardHarness.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/core/ILevelFlowUI.h"
#include "game/core/LevelAnimator.h"
#include "game/core/LevelManager.h"
#include "game/core/map/Level.h"
#include "game/themes/IThemeAnimator.h"

namespace FlowTests {

class RecordingUI : public CoreMechanic::ILevelFlowUI {
public:
    explicit RecordingUI(std::vector<std::string>& log) : _log(&log) {}

    Engine::Event<>& RestartClicked() override { return _restartClicked; }
    void SetRestartInteractable(bool isActive) override {
        restartInteractable = isActive;
        _log->push_back(std::string("ui.Restart ") + (isActive ? "on" : "off"));
    }
    Engine::Task<> OnBeforeNewLevel(std::shared_ptr<const CoreMechanic::Map::Level> level,
                                    int completedStages, bool animate) override;
    Engine::Task<> OnBeforeNewStage(const CoreMechanic::Map::LevelGrid& stage) override;
    void OnStageStarted(const CoreMechanic::Map::LevelGrid& stage) override;
    void OnStageCompleted(const CoreMechanic::Map::LevelGrid& stage) override;
    void HideTutorial() override { _log->push_back("ui.HideTutorial"); }
    Engine::Task<bool> PromptSkip(Engine::CancellationToken ct) override;

    bool restartInteractable = false;
    // The answer the skip button gives once set.
    std::optional<bool> skipAnswer;
    int skipPrompts = 0;
    Engine::Event<> _restartClicked;

private:
    std::vector<std::string>* _log;
};

class RecordingThemeAnimator : public Themes::IThemeAnimator {
public:
    explicit RecordingThemeAnimator(std::vector<std::string>& log) : _log(&log) {}

    void AnimateThemeOut(bool animate) override {
        _log->push_back(std::string("theme.Out ") + (animate ? "1" : "0"));
    }
    void AnimateThemeIn(bool animate) override {
        _log->push_back(std::string("theme.In ") + (animate ? "1" : "0"));
    }
    void OnLevelStarted() override { _log->push_back("theme.OnLevelStarted"); }
    void OnLevelEnded() override { _log->push_back("theme.OnLevelEnded"); }
    Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                              CoreMechanic::Map::LevelType levelType) override;

private:
    std::vector<std::string>* _log;
};

class FlowHarness : public BoardTests::BoardHarness {
public:
    FlowHarness();
    ~FlowHarness();

    // A level of the given stages (board texts).
    static std::shared_ptr<CoreMechanic::Map::Level> MakeLevel(const std::vector<std::string>& stages,
                                                               const std::string& name = "Level_T");

    // Runs frames until the condition holds (at most `seconds` of game time); false on time-out.
    bool RunUntil(const std::function<bool()>& condition, float seconds = 20);
    // One swipe through the input, as the player makes it, then frames until the board is still.
    void PlayerSwipe(Engine::Vector2Int direction);
    // Waits until the stage accepts swipes.
    bool WaitForPlay(float seconds = 20);

    Engine::MemoryStore store;
    Configs::LevelAnimationsConfig animations;
    std::vector<std::string> flow;  // UI, theme animator and level manager events in order
    RecordingUI ui{flow};
    RecordingThemeAnimator themeAnimator{flow};
    std::unique_ptr<CoreMechanic::LevelAnimator> animator;
    std::unique_ptr<CoreMechanic::LevelManager> levelManager;
    Engine::CancellationSource gameLifetime;
    // x of the board's root when each stage's rule set was asked for (the board being built).
    std::vector<float> boardXAtBuild;
};

}  // namespace FlowTests
