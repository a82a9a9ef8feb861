/*
 * Runs undo and hints from the history's events and one loop that wakes every frame. A board
 * change discards the search and its answer; once the board has settled, the loop starts a new
 * search where one is due and advances it in slices. A finished search sets the dead-end state and
 * serves a waiting hint. The search and the answer describe the current board only, so whatever
 * alters the board has to pass through OnBoardChanged.
 */
#include "game/core/BoardAssist.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/LevelManager.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/solver/BoardKernel.h"
#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"

namespace CoreMechanic {

using Solver::HintAnswer;
using Outcome = HintAnswer::Outcome;

BoardAssist::BoardAssist(EntitiesManager& entitiesManager, Map::LevelBuilder& levelBuilder,
                         LevelManager& levelManager, GameInput::IInput& input, IBoardAssistView& view,
                         Options options, ShowRewarded showRewarded, Engine::CancellationToken ct)
    : _entitiesManager(&entitiesManager),
      _levelManager(&levelManager),
      _input(&input),
      _view(&view),
      _options(options),
      _showRewarded(std::move(showRewarded)),
      _history(entitiesManager, levelBuilder),
      _lifetime(Engine::CancellationSource::CreateLinked(ct)) {
    _history.SetMaxSteps(options.undoMaxSteps);
    // Reset raises the history's Changed event, so a newly set up board goes through
    // OnBoardChanged just as a swipe does.
    _boardSetUp =
        levelManager.BoardSetUp.Subscribe([this] { _history.Reset(_levelManager->CurrentStageGrid()); });
    _historyChanged = _history.Changed.Subscribe([this] { OnBoardChanged(); });
    _undoClicked = view.UndoClicked().Subscribe([this] { PressUndo(); });
    _hintClicked = view.HintClicked().Subscribe([this] { PressHint(); });
    FrameLoop(_lifetime.Token()).SetName("BoardAssist.FrameLoop").Forget();
}

BoardAssist::~BoardAssist() {
    // The subscriptions and the loop use this object, so they are ended here while the
    // collaborators still exist.
    _lifetime.Cancel();
    *_alive = false;
    _levelManager->BoardSetUp.Unsubscribe(_boardSetUp);
    _entitiesManager->LevelCompleted.Unsubscribe(_stageCompleted);
    _history.Changed.Unsubscribe(_historyChanged);
    _view->UndoClicked().Unsubscribe(_undoClicked);
    _view->HintClicked().Unsubscribe(_hintClicked);
}

bool BoardAssist::IsInputHeld() const {
    const GameInput::IInput::RestrictionList& restrictions = _input->Restrictions();
    // Only an InputLock counts; other kinds of restriction leave undo and hints available.
    return std::any_of(restrictions.begin(), restrictions.end(), [](const auto& restriction) {
        return dynamic_cast<const GameInput::InputLock*>(restriction.get()) != nullptr;
    });
}

bool BoardAssist::CanUndo() const {
    return _history.CanUndo() && _view->IsRestartInteractable() && !_levelManager->IsChangingBoard() &&
           !IsInputHeld();
}

bool BoardAssist::PressUndo() {
    if (!CanUndo())
        return false;
    // The hand may be showing a hint for the board that is about to be replaced.
    _view->HideTutorial();
    if (!_history.Undo())
        return false;
    // By now Undo has raised Changed, so listeners find the old answer already cleared.
    Undone.Raise();
    return true;
}

void BoardAssist::PressHint() {
    if (!_view->IsRestartInteractable() || _levelManager->IsChangingBoard() || IsInputHeld())
        return;
    // A ready answer is shown at once. If a search is running or the board change is still
    // pending, setting the flag is enough, because the frame loop will deliver. Otherwise the
    // board settled earlier without a search, and one starts here.
    const auto request = [this] {
        _hintWanted = true;
        if (_answer)
            ShowAnswer();
        else if (!_search && !_boardChanged)
            StartSearch();
    };
    if (!_options.rewardedHints || !_showRewarded) {
        request();
        return;
    }
    // The callback may come after destruction, so it holds its own copy of the flag and tests it
    // before touching this object. The request reads the state at that moment, so the hint fits
    // the board as it is when the video closes.
    _showRewarded([alive = _alive, request](bool watched) {
        if (watched && *alive)
            request();
    });
}

void BoardAssist::OnBoardChanged() {
    _search.reset();
    _answer.reset();
    _hintWanted = false;
    // The search is left to the frame loop, because this event can arrive before the board accepts
    // requests again.
    _boardChanged = true;
    SetDeadEnd(false);
}

Engine::Task<> BoardAssist::FrameLoop(Engine::CancellationToken ct) {
    while (true) {
        co_await Engine::NextFrame(ct);
        const bool canUndo = CanUndo();
        // The remembered state starts empty, so the first frame always informs the view; later
        // frames do so only on a change.
        if (_undoShown != canUndo) {
            _undoShown = canUndo;
            _view->SetUndoInteractable(canUndo);
        }
        // The board is searched once it has settled (the swipe's end, the undo, the stage's start).
        if (_boardChanged && _view->IsRestartInteractable() && !_levelManager->IsChangingBoard()) {
            // Cleared even if no search follows, which lets a later hint press start one itself.
            _boardChanged = false;
            const bool kernelBoard = Solver::RulesFor(_entitiesManager->LevelType()).has_value();
            if (kernelBoard || _hintWanted)
                StartSearch();
        }
        if (_search)
            StepSearch();
    }
}

void BoardAssist::StartSearch() {
    const BoardSnapshot board = _history.Current();
    if (Solver::HintSearch::IsPlainlyLost(board)) {
        // No search is needed here; the direction of -1 is never used as an index, since
        // ShowAnswer stops at any outcome but Found.
        _answer = HintAnswer{Outcome::NoWin, -1, 0, Solver::HintSearch::kNoWinReason};
        OnAnswered();
        return;
    }
    _search.emplace(board, _options.budget);
}

void BoardAssist::StepSearch() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(_options.frameBudgetSeconds));
    // The clock is read after each step, so every call makes at least one step, even with a budget
    // of 0, and a long step can run past the deadline.
    do {
        if (_search->Step()) {
            _answer = _search->Answer();
            _search.reset();
            OnAnswered();
            return;
        }
    } while (Clock::now() < deadline);
}

void BoardAssist::OnAnswered() {
    const HintAnswer& answer = *_answer;
    // Only a proven NoWin marks a dead end; a search that gave up says nothing about the board and
    // is just logged.
    if (answer.outcome == Outcome::NoWin)
        SetDeadEnd(true);
    else if (answer.outcome != Outcome::Found)
        Engine::Log::Info("Hint: no hint for this board: " + answer.reason);
    if (_hintWanted)
        ShowAnswer();
}

void BoardAssist::ShowAnswer() {
    // One request shows one hint, but the answer stays, so another press on the same board shows
    // it without searching.
    _hintWanted = false;
    const HintAnswer& answer = *_answer;
    if (answer.outcome != Outcome::Found) {
        _view->ShowNoHint();
        return;
    }
    _view->ShowHint(Engine::kDirections[answer.direction]);
    HintShown.Raise(answer.direction);
}

void BoardAssist::SetDeadEnd(bool deadEnd) {
    if (_deadEnd == deadEnd)
        return;
    _deadEnd = deadEnd;
    _view->SetDeadEnd(deadEnd);
}

}  // namespace CoreMechanic
