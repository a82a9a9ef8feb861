#pragma once
// The player's undo and hint on the board being played. It keeps the stage's undo steps (BoardHistory,
// reset whenever the level manager sets a board up), enables the undo button while an undo would be
// honoured, and answers the hint button with the first swipe of a shortest win from the board as it
// stands (HintSearch), shown by the tutorial hand.
//
// An undo is refused while the board does not accept requests (a swipe being resolved, a stage ending
// or a board being set up: the restart button is off then) and while a panel holds an InputLock.
//
// The search runs in slices on the frame loop, at most `frameBudgetSeconds` of work a frame, so no
// frame stalls (the web build has no threads). Ordinary, paint and sticky boards are searched after
// every swipe that moved something, so a board that can no longer be won is known at once: the undo
// and restart buttons pulse then. Merge-target boards (one replay through the swipe engine per board
// met) are searched only when a hint is asked for. A search over its budget answers "no hint", with a
// log line.
//
// With `rewardedHints`, each hint first asks for a rewarded video (the hint is shown when it was
// watched). Events for analytics: Undone after each undo, HintShown(direction) for each hint shown.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/core/BoardHistory.h"
#include "game/core/IBoardAssistView.h"
#include "game/core/solver/HintSearch.h"

namespace GameInput {
class IInput;
}

namespace CoreMechanic {

class EntitiesManager;
class LevelManager;
namespace Map {
class LevelBuilder;
}

class BoardAssist {
public:
    struct Options {
        // Undo steps kept (0: every swipe back to the stage's start).
        int32_t undoMaxSteps = 0;
        // Each hint asks for a rewarded video first.
        bool rewardedHints = false;
        Solver::HintBudget budget;
        // Search work a frame, in seconds of real time.
        double frameBudgetSeconds = 0.002;
    };
    // Shows a rewarded video; the callback hears whether it was watched.
    using ShowRewarded = std::function<void(std::function<void(bool)> onClose)>;

    // Every collaborator must outlive the assist; the search loop ends with `ct`.
    BoardAssist(EntitiesManager& entitiesManager, Map::LevelBuilder& levelBuilder, LevelManager& levelManager,
                GameInput::IInput& input, IBoardAssistView& view, Options options, ShowRewarded showRewarded,
                Engine::CancellationToken ct);
    ~BoardAssist();
    BoardAssist(const BoardAssist&) = delete;
    BoardAssist& operator=(const BoardAssist&) = delete;

    Engine::Event<> Undone;
    // 0 up, 1 right, 2 down, 3 left.
    Engine::Event<int> HintShown;

    // The undo button and keys: true when the board was put back.
    bool PressUndo();
    // The hint button and key.
    void PressHint();

    bool CanUndo() const;
    bool IsDeadEnd() const { return _deadEnd; }
    // The answer for the board as it stands, once its search has ended.
    const std::optional<Solver::HintAnswer>& Answer() const { return _answer; }
    const BoardHistory& History() const { return _history; }
    // The swipe engine reported the stage on the board won (until the next board is set up).
    bool StageWon() const { return _stageWon; }

private:
    Engine::Task<> FrameLoop(Engine::CancellationToken ct);
    void OnBoardChanged();
    void StartSearch();
    void StepSearch();
    void OnAnswered();
    void ShowAnswer();
    void SetDeadEnd(bool deadEnd);
    bool IsInputHeld() const;

    EntitiesManager* _entitiesManager;
    LevelManager* _levelManager;
    GameInput::IInput* _input;
    IBoardAssistView* _view;
    Options _options;
    ShowRewarded _showRewarded;
    BoardHistory _history;

    // The board changed since its search started (or no search has started for it yet).
    bool _boardChanged = false;
    std::optional<Solver::HintSearch> _search;
    std::optional<Solver::HintAnswer> _answer;
    // A hint was asked for the board as it stands and waits for its answer.
    bool _hintWanted = false;
    bool _deadEnd = false;
    bool _stageWon = false;
    std::optional<bool> _undoShown;
    // Cleared on destruction: a rewarded video that closes later finds nothing to show a hint on.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::CancellationSource _lifetime;

    Engine::SubscriptionHandle _boardSetUp;
    Engine::SubscriptionHandle _stageCompleted;
    Engine::SubscriptionHandle _historyChanged;
    Engine::SubscriptionHandle _undoClicked;
    Engine::SubscriptionHandle _hintClicked;
};

}  // namespace CoreMechanic
