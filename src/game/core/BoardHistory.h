#pragma once
// The undo of a stage: a snapshot of the board taken as each swipe starts, kept once the swipe moved
// something, and put back on request through the level builder (every entity but the walls made
// anew, the rule set handed the board again and its own state restored, the random generator set back).
// The swipe engine stays the one place that decides a swipe: an undo only puts a board back that the
// engine left.
//
// Steps go back to the board the history was last reset with (a stage's start or a restart); a cap
// drops the oldest. An undo is refused while a swipe is being resolved (which includes the time after
// a stage was won: the engine accepts no swipe then) and when there is nothing to undo. It raises no
// swipe event, so nothing that counts swipes counts it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include "engine/core/Event.h"

#include "game/core/board/BoardSnapshot.h"
#include "game/core/map/LevelGrid.h"

namespace CoreMechanic {

class EntitiesManager;
namespace Map {
class LevelBuilder;
}

class BoardHistory {
public:
    // Both must outlive the history.
    BoardHistory(EntitiesManager& manager, Map::LevelBuilder& builder);
    ~BoardHistory();
    BoardHistory(const BoardHistory&) = delete;
    BoardHistory& operator=(const BoardHistory&) = delete;

    // Raised when the number of steps changes (a swipe kept, an undo, a reset).
    Engine::Event<> Changed;

    // A new board of `stage` stands (its start or a restart): every step is forgotten, and the numbers
    // the stage describes its other kinds with are learnt (entities are built in description order).
    void Reset(const Map::LevelGrid& stage);
    // The most steps kept; 0 keeps every step.
    void SetMaxSteps(int32_t maxSteps);
    int32_t MaxSteps() const { return _maxSteps; }

    // The board as it stands now.
    BoardSnapshot Current() const;
    size_t Steps() const { return _steps.size(); }
    bool CanUndo() const;
    // Puts back the board from before the last swipe that moved something; false when refused.
    bool Undo();

private:
    void OnMovementStarted();
    void OnMovementCompleted();
    void Restore(const BoardSnapshot& snapshot);
    void Learn(const std::vector<Map::EntityDescription>& descriptions);
    int32_t ExtraValueOf(const Entities::Entity& entity) const;

    EntitiesManager* _manager;
    Map::LevelBuilder* _builder;
    int32_t _maxSteps = 0;
    std::deque<BoardSnapshot> _steps;
    std::optional<BoardSnapshot> _pending;
    std::map<const Entities::Entity*, int32_t> _extraValues;

    Engine::SubscriptionHandle _startedSubscription;
    Engine::SubscriptionHandle _completedSubscription;
};

}  // namespace CoreMechanic
