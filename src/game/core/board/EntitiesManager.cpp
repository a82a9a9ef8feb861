/*
 * Plays a stage one swipe at a time. A swipe splits a copy of the entity list into movers and
 * obstacles, then repeats a round: settle entities that share a cell, stop movers that are
 * blocked, move the rest by one cell. It ends when no mover is left, and the rule set in Callbacks
 * then decides whether the stage is over. InitLevel has to supply the board and rule set first,
 * and _isSwiping keeps swipes out until StartLevel or a finished restart clears it.
 */
#include "game/core/board/EntitiesManager.h"

#include <algorithm>

#include "engine/tasks/Awaitables.h"

#include "game/core/board/MathGate.h"
#include "game/core/board/MovableEntity.h"
#include "game/core/board/SwipingContext.h"
#include "game/themes/Theme.h"

namespace CoreMechanic {

using Entities::Entity;
using Entities::EntityList;
using Entities::EntityTypes;
using Entities::PenetrationStrategy;

namespace {

// Compares addresses, so two entities on the same cell are still told apart.
bool Contains(const EntityList& list, const Entity& entity) {
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.get() == &entity; });
}

// Takes out the first match and reports whether there was one; HandlePenetration relies on that
// answer to correct its index.
template <typename List>
bool Remove(List& list, const Entity& entity) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == &entity; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The base rule set.

void EntitiesManager::Callbacks::HandleMerge(Entity& penetrator, Entity&) {
    // The cast is unchecked: an entity may answer Merge only when the one entering its cell is a
    // Block.
    static_cast<Entities::Block&>(penetrator).Merge(1);
}

// True means that an entity left the list of movers, not merely that something was killed.
bool EntitiesManager::Callbacks::HandleKillPenetrator(Entity& penetrator, Entity&) {
    return KillFunc(penetrator);
}

bool EntitiesManager::Callbacks::HandleKillPenetrated(Entity&, Entity& penetrated) {
    return KillFunc(penetrated);
}

void EntitiesManager::Callbacks::HandleMathGate(Entity& penetrator, Entity& penetrated) {
    // Needs a Block entering a MathGate; neither cast is checked.
    static_cast<Entities::Block&>(penetrator).Merge(static_cast<Entities::MathGate&>(penetrated).Value());
}

Engine::Task<> EntitiesManager::Callbacks::OnLevelRestarted() {
    co_return;
}

Engine::Task<> EntitiesManager::Callbacks::OnStageCompleted() {
    co_return;
}

Engine::Task<> EntitiesManager::Callbacks::OnAfterSwipe() {
    Entities::BlockList& blocks = Blocks();
    // A board can be left without any block (a stage authored without one, or a rule set whose kills
    // take the last one): that stage ends too, with no winning block.
    if (blocks.size() < 2)
        Manager().EndLevel(blocks.empty() ? nullptr : blocks[0]);
    co_return;
}

// ---------------------------------------------------------------------------------------------------
// Stage life cycle.

EntitiesManager::EntitiesManager(const Entities::EntitiesConfig& config, Services::Settings& settings,
                                 GameInput::IInput* input, Services::IVibrate& vibrator,
                                 Sounds::ISoundPlayer& soundPlayer)
    : _config(&config),
      _settings(&settings),
      _input(input),
      _vibrator(&vibrator),
      _soundPlayer(&soundPlayer) {
    // Subscribing covers later changes only, so the theme already in force is fetched here.
    _theme = settings.Theme();
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { _theme = std::move(theme); });
    // Without an input no swipe arrives by event, and the destructor makes the same test before it
    // unsubscribes.
    if (_input)
        _swipeSubscription =
            _input->Swiped.Subscribe([this](Engine::Vector2Int direction) { OnSwipe(direction).Forget(); });
    // First of all MovementCompleted handlers: whoever listens to both hears ReadyToMove first.
    MovementCompleted.Subscribe([this] { ReadyToMove.Raise(); });
}

EntitiesManager::~EntitiesManager() {
    _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    if (_input)
        _input->Swiped.Unsubscribe(_swipeSubscription);
}

void EntitiesManager::InitLevel(const Map::BuiltLevel& level, Callbacks& callbacks) {
    // The lists are shared with the level, so a kill shows up there too. Missing ones become empty
    // lists, which spares the loops below a null check.
    _blocks = level.Blocks ? level.Blocks : std::make_shared<Entities::BlockList>();
    _entities = level.Entities ? level.Entities : std::make_shared<EntityList>();
    _grid = level.Grid;
    _levelType = level.LevelType;
    _levelSize = _grid.Size();
    _callbacks = &callbacks;
    _hasLevel = true;
    // Called last, so the rule set already finds the new board in place. Swiping stays as it was
    // until StartLevel.
    callbacks.OnBeforeNewLevel();
}

void EntitiesManager::StartLevel() {
    _isSwiping = false;
}

void EntitiesManager::RestartLevel(const Map::BuiltLevel& level, Callbacks& callbacks) {
    InitLevel(level, callbacks);
    // Returns without waiting for the restart to finish, so the callbacks must live until
    // FinishRestart is done.
    FinishRestart(callbacks).Forget();
}

Engine::Task<> EntitiesManager::FinishRestart(Callbacks& callbacks) {
    co_await callbacks.OnLevelRestarted();
    _isSwiping = false;
}

void EntitiesManager::EndLevel(std::shared_ptr<Entities::Block> block) {
    // Set before anyone is told, so no swipe can start on a finished stage. The block may be null
    // when nobody won.
    _isSwiping = true;
    if (_callbacks)
        _callbacks->OnLevelEnded();
    LevelCompleted.Raise(std::move(block));
}

void EntitiesManager::OnLevelHidden() {
    if (_callbacks)
        _callbacks->OnLevelHidden();
}

void EntitiesManager::UpdateTrails(bool isActive) {
    // The block list exists only after InitLevel.
    if (!_hasLevel)
        return;
    for (const std::shared_ptr<Entities::Block>& block : *_blocks)
        block->SetTrailActive(isActive);
}

Engine::Task<> EntitiesManager::HideEntities() {
    UpdateTrails(false);
    // Walks a copy, so a change to the board's list during the loop cannot upset it.
    const EntityList entities = *_entities;
    for (const std::shared_ptr<Entity>& entity : entities)
        entity->Hide(_config->HideDuration(), _config->HideEase(), 0);
    co_await Engine::Delay(_config->HideDuration());
}

Engine::Task<> EntitiesManager::ShowEntities() {
    const EntityList entities = *_entities;
    for (const std::shared_ptr<Entity>& entity : entities)
        entity->Show(_config->ShowDuration(), _config->ShowEase(), 0);
    // Waits for the hide time, not the show time: by default 0.25 seconds against a base show of
    // 0.3, so entities may still be growing when this returns.
    co_await Engine::Delay(_config->HideDuration());
}

// ---------------------------------------------------------------------------------------------------
// One swipe.

float EntitiesManager::StepTime(Engine::Vector2Int direction) const {
    const int32_t cells = direction.x != 0 ? _levelSize.x : _levelSize.y;
    const float timePerCell = _config->TimePerCell();
    // Caps the time for crossing the whole board. With 0.07 per cell and a limit of 0.35, 4 cells
    // need 0.28 and keep 0.07, while 7 would need 0.49 and get 0.05 each.
    if (timePerCell * static_cast<float>(cells) > _config->MaxMoveTime())
        return _config->MaxMoveTime() / static_cast<float>(cells);
    return timePerCell;
}

Engine::Task<> EntitiesManager::OnSwipe(Engine::Vector2Int direction) {
    // A swipe that comes during another is dropped, not queued.
    if (_isSwiping || !_callbacks)
        co_return;
    _swipeDirection = direction;
    MovementStarted.Raise();
    UpdateTrails(true);

    SwipingContext context(*this);
    auto entities = std::make_shared<EntityList>(*_entities);
    // False when no step was taken; such a swipe skips OnAfterSwipe and MovementCompleted.
    const bool moved = co_await ProcessMovement(direction, std::move(entities), StepTime(direction));
    if (!moved) {
        // Its handlers still see IsSwiping set.
        ReadyToMove.Raise();
        co_return;
    }
    // Closed before the rule set runs, because OnAfterSwipe can reach EndLevel, which sets
    // _isSwiping and must have the last word.
    context.Close();
    co_await _callbacks->OnAfterSwipe();
    // Raised even when OnAfterSwipe has just ended the stage; the constructor's handler raises
    // ReadyToMove from it.
    MovementCompleted.Raise();
}

Engine::Task<bool> EntitiesManager::ProcessMovement(Engine::Vector2Int direction,
                                                    std::shared_ptr<EntityList> entities, float time) {
    int32_t iterations = 0;
    auto obstacles = std::make_shared<EntityList>();
    auto movingEntities = std::make_shared<EntityList>();
    for (const std::shared_ptr<Entity>& entity : *entities)
        (entity->IsMovable() ? movingEntities : obstacles)->push_back(entity);

    // The rule set gets the very lists the loop works on, so its edits take effect in the running
    // swipe.
    _callbacks->SwipeEntities = entities;
    _callbacks->SwipeObstacles = obstacles;
    _callbacks->SwipeMovingEntities = movingEntities;
    _callbacks->OnBeforeSwipe();

    const auto anyMovable = [&movingEntities] {
        return std::any_of(movingEntities->begin(), movingEntities->end(),
                           [](const std::shared_ptr<Entity>& entity) { return entity->IsMovable(); });
    };
    try {
        while (anyMovable()) {
            // Settles what the previous step brought together before anyone is stopped or moved.
            // The first round does this for the starting position.
            const SwipeFeedback feedback = HandlePenetration(movingEntities, obstacles, entities);
            // A true answer asks for another collision pass before the step, for a rule set that
            // has changed who stands where. It has to turn false in the end, or the swipe never
            // moves on.
            do {
                HandleCollisions(direction, *obstacles, *movingEntities);
            } while (_callbacks->OnStepped(iterations));
            // Comes before the break, so a merge on the last step is still felt and heard.
            GiveFeedback(feedback);
            if (movingEntities->empty())
                break;
            // Played once per swipe, and only if something really moves.
            if (iterations == 0 && _theme && _theme->HasMovementSound())
                _soundPlayer->Play(_theme->MovementSound(), 1.0f, true);
            // Counted before the wait, so a step cancelled halfway still makes the swipe count as
            // moved.
            ++iterations;
            co_await MoveMany(direction, *movingEntities, time);
        }
    } catch (const Engine::OperationCanceledError&) {
        // A cancelled wait ends the swipe where it stands.
    }
    co_return iterations >= 1;
}

SwipeFeedback EntitiesManager::HandlePenetration(const std::shared_ptr<EntityList>& movingEntities,
                                                 const std::shared_ptr<EntityList>& obstacles,
                                                 const std::shared_ptr<EntityList>& entities) {
    // Erasing can drop the last owner of the entity, so callers must hold a shared_ptr to it, as
    // the loop below does for both sides.
    _callbacks->KillFunc = [this, movingEntities, obstacles, entities](Entity& entity) {
        entity.Kill();
        if (entity.Type() == EntityTypes::Block)
            Remove(*_blocks, entity);
        Remove(*_entities, entity);
        Remove(*entities, entity);
        Remove(*obstacles, entity);
        if (!entity.IsMovable())
            return false;
        return Remove(*movingEntities, entity);
    };

    SwipeFeedback feedback;
    // Signed, because removing the mover at index 0 sets the index to -1 and the increment brings
    // it back to 0, where the next mover now stands.
    for (int64_t index = 0; index < static_cast<int64_t>(movingEntities->size()); ++index) {
        const std::shared_ptr<Entity> penetrator = (*movingEntities)[static_cast<size_t>(index)];
        std::shared_ptr<Entity> penetrated;
        // Takes the first other entity on the cell in list order; one visit settles one pair.
        for (const std::shared_ptr<Entity>& candidate : *entities) {
            if (candidate != penetrator && candidate->PositionInGrid == penetrator->PositionInGrid) {
                penetrated = candidate;
                break;
            }
        }
        if (!penetrated)
            continue;
        // The answer is a set of flags handled in a fixed order, with the merge before the kills.
        const PenetrationStrategy answer = penetrated->OnPenetrated(*penetrator);
        if (answer == PenetrationStrategy::None)
            continue;

        if (HasFlag(answer, PenetrationStrategy::Merge)) {
            _callbacks->HandleMerge(*penetrator, *penetrated);
            ++feedback.Merge;
        }
        // If KillPenetrator is set as well, the base kill no longer finds the mover in the list
        // and returns false, so the index is not corrected twice.
        if (HasFlag(answer, PenetrationStrategy::Stop)) {
            if (Remove(*movingEntities, *penetrator))
                --index;
        }
        if (HasFlag(answer, PenetrationStrategy::KillPenetrator)) {
            if (_callbacks->HandleKillPenetrator(*penetrator, *penetrated))
                --index;
        }
        if (HasFlag(answer, PenetrationStrategy::KillPenetrated)) {
            if (penetrated->Type() == EntityTypes::Lock)
                ++feedback.Lock;
            if (_callbacks->HandleKillPenetrated(*penetrator, *penetrated))
                --index;
        }
        // A gate killed just above has left the lists, but the local pointer keeps its value
        // readable.
        if (HasFlag(answer, PenetrationStrategy::MathGate)) {
            _callbacks->HandleMathGate(*penetrator, *penetrated);
            ++feedback.MathGate;
        }
        // The corrections step back over removed movers; never before the start of the list.
        index = std::max<int64_t>(index, -1);
    }
    return feedback;
}

void EntitiesManager::HandleCollisions(Engine::Vector2Int direction, EntityList& obstacles,
                                       EntityList& movingEntities) {
    // The board's edge (and movers that no longer move).
    for (size_t index = 0; index < movingEntities.size();) {
        const std::shared_ptr<Entity> mover = movingEntities[index];
        // On a row of 4 cells, a mover at x = 3 going right gets 4, which clamps to 3; the
        // difference marks the edge.
        const Engine::Vector2Int next = mover->PositionInGrid + direction;
        if (mover->IsMovable() && next == ClampPosition(next)) {
            ++index;
            continue;
        }
        movingEntities.erase(movingEntities.begin() + static_cast<std::ptrdiff_t>(index));
        // An entity already listed is not reported or added a second time.
        if (!Contains(obstacles, *mover)) {
            _callbacks->OnStopped(*mover);
            obstacles.push_back(mover);
        }
    }
    // What stands ahead: movers stopped here are visited later in the same pass, so a queue behind a
    // stopped entity stops front to back.
    for (size_t index = 0; index < obstacles.size(); ++index) {
        // Copied, since the push_back below may move the list's storage. With movers at 1 and 2
        // behind a stopped one at 3, the entry for 3 stops 2, and the entry added for 2 then stops
        // 1, provided each answers Stop.
        const std::shared_ptr<Entity> obstacle = obstacles[index];
        const Engine::Vector2Int from = obstacle->PositionInGrid - direction;
        auto it =
            std::find_if(movingEntities.begin(), movingEntities.end(),
                         [&](const std::shared_ptr<Entity>& mover) { return mover->PositionInGrid == from; });
        if (it == movingEntities.end())
            continue;
        const std::shared_ptr<Entity> mover = *it;
        if (obstacle->OnBlocking(*mover) != Entities::CollisionStrategy::Stop)
            continue;
        _callbacks->OnStopped(*mover);
        obstacles.push_back(mover);
        Remove(movingEntities, *mover);
    }
}

Engine::Task<> EntitiesManager::MoveMany(Engine::Vector2Int direction, EntityList& movingEntities,
                                         float time) {
    for (const std::shared_ptr<Entity>& mover : movingEntities) {
        // Only a MovableEntity has a step to animate; any other mover just changes its cell.
        if (auto* movable = dynamic_cast<Entities::MovableEntity*>(mover.get()))
            movable->Step(GetNextPosition(mover->PositionInGrid, direction), time);
        // The cell changes at once, ahead of the animation, and must do so after the target is
        // computed. It is not clamped: HandleCollisions has already taken out movers at the edge.
        mover->PositionInGrid += direction;
    }
    // One wait serves all movers, so they slide side by side.
    co_await Engine::Delay(time);
}

void EntitiesManager::GiveFeedback(const SwipeFeedback& feedback) {
    // Each kind of event sounds once per step, however many there were. The number of merges goes
    // to the vibration, which needs no theme.
    if (feedback.Merge > 0) {
        _vibrator->Feedback(feedback.Merge);
        if (_theme)
            _soundPlayer->Play(_theme->MergeSound(), 1.0f, true);
    }
    if (feedback.MathGate > 0) {
        _vibrator->VibrateMedium();
        if (_theme)
            _soundPlayer->Play(_theme->MathGateSound(), 1.0f, true);
    }
    if (feedback.Lock > 0) {
        _vibrator->VibrateLight();
        if (_theme)
            _soundPlayer->Play(_theme->LockSound(), 1.0f, true);
    }
}

Engine::Vector3 EntitiesManager::GetNextPosition(Engine::Vector2Int from,
                                                 Engine::Vector2Int direction) const {
    return _grid.At(ClampPosition(from + direction)).Position;
}

Engine::Vector2Int EntitiesManager::ClampPosition(Engine::Vector2Int position) const {
    // The inner max keeps the upper bound at 0 for an empty board, as std::clamp is undefined when
    // the upper bound is below the lower.
    return {std::clamp(position.x, 0, std::max(_levelSize.x - 1, 0)),
            std::clamp(position.y, 0, std::max(_levelSize.y - 1, 0))};
}

}  // namespace CoreMechanic
