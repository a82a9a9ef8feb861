/*
 * Records a snapshot of the board for each completed swipe and rebuilds the board from the newest
 * one on undo. The snapshot is taken when movement starts and becomes a step only when movement
 * completes. Extra values are kept here in a map keyed by entity address, so the map is relearned
 * whenever the entities are rebuilt.
 */
#include "game/core/BoardHistory.h"

#include "game/core/board/EntitiesManager.h"
#include "game/core/map/LevelBuilder.h"

namespace CoreMechanic {

BoardHistory::BoardHistory(EntitiesManager& manager, Map::LevelBuilder& builder)
    : _manager(&manager), _builder(&builder) {
    _startedSubscription = manager.MovementStarted.Subscribe([this] { OnMovementStarted(); });
    _completedSubscription = manager.MovementCompleted.Subscribe([this] { OnMovementCompleted(); });
}

BoardHistory::~BoardHistory() {
    _manager->MovementStarted.Unsubscribe(_startedSubscription);
    _manager->MovementCompleted.Unsubscribe(_completedSubscription);
}

// The manager must already hold the stage's entities, because Learn matches the descriptions
// against them.
void BoardHistory::Reset(const Map::LevelGrid& stage) {
    _steps.clear();
    _pending.reset();
    Learn(stage.Entities());
    Changed.Raise();
}

void BoardHistory::SetMaxSteps(int32_t maxSteps) {
    _maxSteps = maxSteps > 0 ? maxSteps : 0;
    // The oldest steps go first: lowering the limit to 3 with 5 steps stored drops the two
    // earliest. A limit of 0 keeps them all.
    while (_maxSteps > 0 && _steps.size() > static_cast<size_t>(_maxSteps))
        _steps.pop_front();
}

BoardSnapshot BoardHistory::Current() const {
    return BoardSnapshot::Capture(*_manager,
                                  [this](const Entities::Entity& entity) { return ExtraValueOf(entity); });
}

bool BoardHistory::CanUndo() const {
    return !_steps.empty() && !_manager->IsSwiping() && _manager->CurrentCallbacks() != nullptr;
}

bool BoardHistory::Undo() {
    if (!CanUndo())
        return false;
    // The step leaves the list before the board is rebuilt, so the next undo goes one swipe
    // further back.
    const BoardSnapshot snapshot = std::move(_steps.back());
    _steps.pop_back();
    Restore(snapshot);
    Changed.Raise();
    return true;
}

void BoardHistory::OnMovementStarted() {
    // The swipe has not moved anything yet: this is the board it starts from.
    _pending = Current();
}

void BoardHistory::OnMovementCompleted() {
    // A completion with no recorded start, such as one arriving after Reset cleared it, adds no
    // step.
    if (!_pending)
        return;
    _steps.push_back(std::move(*_pending));
    _pending.reset();
    if (_maxSteps > 0 && _steps.size() > static_cast<size_t>(_maxSteps))
        _steps.pop_front();
    Changed.Raise();
}

void BoardHistory::Restore(const BoardSnapshot& snapshot) {
    // CanUndo has ruled out null callbacks; the same rules object is handed back to InitLevel with
    // the rebuilt entities.
    EntitiesManager::Callbacks& rules = *_manager->CurrentCallbacks();
    const Map::BuiltLevel built = _builder->RestoreEntities(snapshot.AsStage());
    _manager->InitLevel(built, rules);
    // Follows InitLevel so that the snapshot's rule state is the one left standing.
    rules.RestoreState(snapshot.rules);
    // The map's keys are addresses, so it can be filled only once the new entities are in the
    // manager.
    Learn(snapshot.entities);
    const Entities::EntitiesConfig& config = _manager->Config();
    for (const std::shared_ptr<Entities::Entity>& entity : _manager->Entities()) {
        if (entity->Type() != Entities::EntityTypes::Wall)
            entity->Show(config.ShowDuration(), config.ShowEase(), 0);
    }
    // Last: making and showing the pieces may draw from the generator too.
    Engine::Random::Global().SetState(snapshot.random);
}

// Pairs entities with descriptions in one forward pass by type, which relies on both lists having
// the same relative order. With descriptions Wall, A, B and entities A, B, the first entity skips
// Wall and takes the second description, and the next takes the third. Once the descriptions run
// out, the remaining entities get no entry.
void BoardHistory::Learn(const std::vector<Map::EntityDescription>& descriptions) {
    _extraValues.clear();
    size_t next = 0;
    for (const std::shared_ptr<Entities::Entity>& entity : _manager->Entities()) {
        while (next < descriptions.size() && descriptions[next].type != entity->Type())
            ++next;
        if (next < descriptions.size())
            _extraValues[entity.get()] = descriptions[next++].extraValue;
    }
}

int32_t BoardHistory::ExtraValueOf(const Entities::Entity& entity) const {
    const auto found = _extraValues.find(&entity);
    // An entity that was never matched to a description counts as having an extra value of 0.
    return found != _extraValues.end() ? found->second : 0;
}

}  // namespace CoreMechanic
