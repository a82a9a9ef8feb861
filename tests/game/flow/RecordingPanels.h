/*
 * Gives a test a UI it can both read and operate: calls from the flow become log entries, while
 * the test raises the public events and sets the public flags as the player or the game would. A
 * common base supplies the name, the log and closing, and each panel adds the calls of its own
 * interface. The factory creates the panels and keeps the ones a test needs to reach. They all
 * hold pointers to the caller's log, which must therefore outlive the factory and every panel it
 * handed out.
 */
#pragma once
// A UI factory of recording panels for the flow tests that drive a real UIManager: every panel writes
// "<name>.<call>" into one log, so a test reads which panels the flow asked for, in order. It builds
// a fresh bonus prompt, stage bar and boss panel each time one is asked for (numbered stage bars tell
// them apart), and, as the game's factory does, hands out the bonus-series bar as the progress bar
// while that bar is open.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"

#include "game/configs/Rewarded.h"
#include "game/core/map/Level.h"
#include "game/game_ui/IUIFactory.h"

namespace FlowTests {

// Works for any interface that declares Closed and Hide as virtual. The remaining members of the
// interface are left to the derived panel.
template <typename Interface>
class RecordingPanel : public Interface {
public:
    RecordingPanel(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(&log) {}
    Engine::Event<>& Closed() override { return _closed; }
    // The entry is written before Closed is raised, so whatever a subscriber logs comes after it.
    // Nothing remembers that the panel was closed: a second call writes and raises again.
    void Hide() override {
        Write("Hide");
        _closed.Raise();
    }

protected:
    void Write(const std::string& call) { _log->push_back(_name + "." + call); }

private:
    std::string _name;
    std::vector<std::string>* _log;
    Engine::Event<> _closed;
};

// Clicks come from the test, which raises restart, undo or hint directly. The panel does not check
// whether a button was set interactable; it only logs that setting.
class RecordingLevelPanel : public RecordingPanel<GameUI::ILevelUI> {
public:
    using RecordingPanel::RecordingPanel;
    Engine::Event<>& RestartClicked() override { return restart; }
    void UpdateText() override { Write("UpdateText"); }
    void HideText() override { Write("HideText"); }
    void SetRestartInteractable(bool value) override { Write(value ? "Restart on" : "Restart off"); }
    Engine::Event<>& UndoClicked() override { return undo; }
    Engine::Event<>& HintClicked() override { return hint; }
    void SetUndoInteractable(bool value) override { Write(value ? "Undo on" : "Undo off"); }
    void ShowNoHint() override { Write("ShowNoHint"); }
    void SetDeadEnd(bool value) override { Write(value ? "DeadEnd on" : "DeadEnd off"); }
    Engine::Event<> restart;
    Engine::Event<> undo;
    Engine::Event<> hint;
};

class RecordingBar : public RecordingPanel<GameUI::IBossProgressBar> {
public:
    using RecordingPanel::RecordingPanel;
    // A null level is allowed and is written as "none", so an entry reads "bar.SetTarget Level_S
    // 3" or "bar.SetTarget none 3".
    void SetTarget(std::shared_ptr<const CoreMechanic::Map::Level> level, int target) override {
        Write("SetTarget " + (level ? level->Name() : std::string("none")) + " " + std::to_string(target));
    }
    // Logged under a name of its own, SetSeries, to tell the two overloads apart. For the main bar
    // only its presence is noted, as in "bonusBar.SetSeries 5 2 over main".
    void SetTarget(int target, int completed, GameUI::IProgressBar* main) override {
        Write("SetSeries " + std::to_string(target) + " " + std::to_string(completed) +
              (main ? " over main" : ""));
    }
    void SetRewarded(int target) override { Write("SetRewarded " + std::to_string(target)); }
    void SetActive(bool active) override { Write(active ? "Active" : "Inactive"); }
    void Next() override {
        // Written before the possible throw, so the log shows the attempt even when failNext makes
        // it fail. The flag stays set, and later calls fail too until the test clears it.
        Write("Next");
        if (failNext)
            throw std::out_of_range("the bar is full");
    }
    void SetSecondary(bool secondary) override { Write(secondary ? "Secondary" : "Primary"); }
    bool failNext = false;
};

class RecordingStageBar : public RecordingPanel<GameUI::IStageBar> {
public:
    using RecordingPanel::RecordingPanel;
    void SetTarget(int count, int completed) override {
        Write("SetTarget " + std::to_string(count) + " " + std::to_string(completed));
    }
    void Next() override { Write("Next"); }
};

class RecordingBossPanel : public RecordingPanel<GameUI::IBossUI> {
public:
    // The flag is taken by reference and kept as a pointer, so the panel sees later changes to it.
    // It must outlive any introduction still running.
    RecordingBossPanel(std::string name, std::vector<std::string>& log, const bool& hold)
        : RecordingPanel(std::move(name), log), _hold(&hold) {}
    // The introduction lasts while the factory holds it.
    Engine::Task<> Show(CoreMechanic::Map::EntityDescription boss, bool animate) override {
        // The boss is identified in the log by its extraValue alone, for example "boss.Show 16
        // animate".
        Write("Show " + std::to_string(boss.extraValue) + (animate ? " animate" : ""));
        // The flag is read again at each check, so clearing it releases an introduction that is
        // already showing. The lambda uses the panel itself, which has to stay alive until then.
        co_await Engine::WaitUntil([this] { return !*_hold; });
    }
    void Feedback(int count) override { Write("Feedback " + std::to_string(count)); }
    void Complete() override { Write("Complete"); }

private:
    const bool* _hold;
};

class RecordingSkipButton : public RecordingPanel<GameUI::ISkipButton> {
public:
    using RecordingPanel::RecordingPanel;
    Engine::Event<bool>& RewardWatched() override { return watched; }
    Engine::Event<bool> watched;
};

// The test answers it through `watched` once it has been shown.
class RecordingPrompt : public RecordingPanel<GameUI::IRewardedPrompt> {
public:
    using RecordingPanel::RecordingPanel;
    Engine::Event<bool>& RewardWatched() override { return watched; }
    void Show(std::shared_ptr<const Configs::Rewarded> rewarded) override {
        Write(rewarded ? "Show " + rewarded->Name() : std::string("Show"));
        // Tells the test that the flow has reached the prompt, so that it can raise watched with
        // the answer.
        shown = true;
    }
    bool shown = false;
    Engine::Event<bool> watched;
};

// The member order is part of the design: the default initialisers of the panels at the end of the
// class dereference the log pointer during construction, so it has to be initialised before them.
class RecordingFactory : public GameUI::IUIFactory {
    std::vector<std::string>* _log;  // first: the panels below write to it

public:
    explicit RecordingFactory(std::vector<std::string>& log) : _log(&log) {}
    Engine::UI::Canvas* Canvas() const override { return nullptr; }
    void SpawnRoot() override {}
    std::shared_ptr<GameUI::ITutorialUI> GetTutorial(Engine::Vector2Int) override { return nullptr; }
    std::shared_ptr<GameUI::ILevelUI> GetLevelUI() override { return levelUI; }
    std::shared_ptr<GameUI::IGameSettingsUI> GetSettings() override { return nullptr; }
    std::shared_ptr<GameUI::IRateUsUI> GetRateUs() override { return nullptr; }
    // The barless flag is checked first and wins even over an open bonus bar. Otherwise the bonus
    // bar takes precedence, and the main bar is returned when there is none.
    std::shared_ptr<GameUI::IProgressBar> GetProgressBar() override {
        if (barless)
            return nullptr;
        return bonusBar ? bonusBar : mainBar;
    }
    std::shared_ptr<GameUI::IBossProgressBar> GetBossProgressBar() override {
        if (barless)
            return nullptr;
        bonusBar = std::make_shared<RecordingBar>("bonusBar", *_log);
        // Hiding the bar raises Closed, which clears the member and makes GetProgressBar return
        // the main bar again. The handler refers to the factory, so the factory has to outlive the
        // bars it gave out.
        bonusBar->Closed().Subscribe([this] { bonusBar = nullptr; });
        return bonusBar;
    }
    std::shared_ptr<GameUI::IStageBar> GetStageBar() override {
        // Counted before the name is built, so the first bar is "stageBar1". The factory keeps
        // only the count; the bar belongs to the caller.
        ++stageBars;
        return std::make_shared<RecordingStageBar>("stageBar" + std::to_string(stageBars), *_log);
    }
    void GetDebugWindow() override {}
    Engine::UI::UIParticles* GetWinParticles(std::string_view) override { return nullptr; }
    std::shared_ptr<GameUI::ISkipButton> GetSkipButton() override { return skip; }
    std::shared_ptr<GameUI::IRewardedPrompt> GetRewardedPrompt() override {
        // The new prompt replaces the one kept for the test, so the test has to read this member
        // again after each request.
        return prompt = std::make_shared<RecordingPrompt>("prompt", *_log);
    }
    std::shared_ptr<GameUI::IBossUI> GetBossUI() override {
        // The request itself is logged, ahead of anything the panel writes, so a test can see a
        // boss panel being asked for even if it is never shown.
        _log->push_back("factory.GetBossUI");
        return boss = std::make_shared<RecordingBossPanel>("boss", *_log, holdIntroductions);
    }
    std::shared_ptr<GameUI::INetworkPrompt> GetNetworkPrompt() override { return nullptr; }

    // Created once with the factory and returned on each request, as are the main bar and the skip
    // button, so a test can subscribe to them or raise their events before the flow asks for them.
    std::shared_ptr<RecordingLevelPanel> levelUI = std::make_shared<RecordingLevelPanel>("level", *_log);
    std::shared_ptr<RecordingBar> mainBar = std::make_shared<RecordingBar>("bar", *_log);
    std::shared_ptr<RecordingBar> bonusBar;
    std::shared_ptr<RecordingBossPanel> boss;
    std::shared_ptr<RecordingSkipButton> skip = std::make_shared<RecordingSkipButton>("skip", *_log);
    // The newest bonus prompt.
    std::shared_ptr<RecordingPrompt> prompt;
    int stageBars = 0;
    // Boss panels keep a pointer to this flag. Set it before the introduction to hold it open,
    // then clear it to let Show finish.
    bool holdIntroductions = false;
    // The UI has no template for either progress bar.
    bool barless = false;
};

}  // namespace FlowTests
