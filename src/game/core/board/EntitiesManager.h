#pragma once
// The swipe engine: holds the board of the stage being played and turns one swipe into movement.
// Every movable entity slides one cell per step in the swipe direction; after each step the engine
// settles what the movers ran into (penetration), what stops them (collision), plays feedback, and
// steps again until nothing moves. The stage's rule set (Callbacks or a subclass) is called at fixed
// points of this loop and decides when the stage is won.
//
// Events of one accepted swipe, in order: MovementStarted; the movement; then either ReadyToMove (when
// nothing moved) or the rule set's OnAfterSwipe (which may end the stage: OnLevelEnded, LevelCompleted)
// followed by MovementCompleted, whose first handler, attached at construction, raises ReadyToMove.
// An exception inside a swipe ends that swipe (IsSwiping false again, no further event) and goes to
// the task system's unobserved-error handler; the next swipe runs normally.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/tasks/Task.h"

#include "game/core/board/Block.h"
#include "game/core/board/BlockList.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/Entity.h"
#include "game/core/board/EntityList.h"
#include "game/core/board/SwipeFeedback.h"
#include "game/core/map/BuiltLevel.h"
#include "game/core/map/CellGrid.h"
#include "game/core/map/LevelType.h"
#include "game/game_input/IInput.h"
#include "game/services/IVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"

namespace CoreMechanic {

class EntitiesManager {
public:
    // The rule set of a stage: carries out merges, kills and gate arithmetic for the penetration pass,
    // hears about stopped entities and steps, and decides after every swipe whether the stage is won.
    // This base is the complete rule set of an ordinary stage: it is won when fewer than two blocks
    // remain. Rule-set objects serve stage after stage; per-stage state is rebuilt in OnBeforeNewLevel
    // and OnLevelRestarted and dropped in OnLevelHidden.
    class Callbacks {
    public:
        explicit Callbacks(EntitiesManager& manager) : _manager(&manager) {}
        virtual ~Callbacks() = default;
        Callbacks(const Callbacks&) = delete;
        Callbacks& operator=(const Callbacks&) = delete;

        // The swipe's own lists, set just before OnBeforeSwipe: a copy of the board's entity list, the
        // entities still moving and those that do not move in the current step. They are the engine's
        // working lists: moving an entity from SwipeMovingEntities to SwipeObstacles stops it.
        std::shared_ptr<Entities::EntityList> SwipeEntities;
        std::shared_ptr<Entities::EntityList> SwipeMovingEntities;
        std::shared_ptr<Entities::EntityList> SwipeObstacles;
        // Takes an entity off the board (kill animation, every list); true when it was still moving.
        // Replaced at the start of every penetration pass.
        std::function<bool(Entities::Entity&)> KillFunc;

        EntitiesManager& Manager() const { return *_manager; }
        const Entities::EntitiesConfig& Config() const { return _manager->Config(); }
        Entities::EntityList& Entities() const { return _manager->Entities(); }
        Entities::BlockList& Blocks() const { return _manager->Blocks(); }
        const Map::CellGrid& Grid() const { return _manager->Grid(); }
        Engine::Vector2Int LevelSize() const { return _manager->LevelSize(); }
        Map::LevelType LevelType() const { return _manager->LevelType(); }
        Services::IVibrate& Vibrator() const { return _manager->Vibrator(); }
        Sounds::ISoundPlayer& SoundPlayer() const { return _manager->SoundPlayer(); }
        Engine::Vector2Int SwipeDirection() const { return _manager->SwipeDirection(); }
        bool IsSwiping() const { return _manager->IsSwiping(); }
        void SetIsSwiping(bool isSwiping) const { _manager->SetIsSwiping(isSwiping); }

        // The penetrator (a block) merges with increment 1.
        virtual void HandleMerge(Entities::Entity& penetrator, Entities::Entity& penetrated);
        // KillFunc(penetrator).
        virtual bool HandleKillPenetrator(Entities::Entity& penetrator, Entities::Entity& penetrated);
        // KillFunc(penetrated).
        virtual bool HandleKillPenetrated(Entities::Entity& penetrator, Entities::Entity& penetrated);
        // The penetrator (a block) merges with the gate's value as increment.
        virtual void HandleMathGate(Entities::Entity& penetrator, Entities::Entity& penetrated);
        // Once for each mover that stops, in stopping order.
        virtual void OnStopped(Entities::Entity& entity) { (void)entity; }
        // A stage was handed to the manager (new stage or restart).
        virtual void OnBeforeNewLevel() {}
        // After OnBeforeNewLevel of a restart; swipes are accepted again when it completes.
        virtual Engine::Task<> OnLevelRestarted();
        // Never called by the engine.
        virtual Engine::Task<> OnStageCompleted();
        // Before LevelCompleted is raised.
        virtual void OnLevelEnded() {}
        // The stage left the screen.
        virtual void OnLevelHidden() {}
        // After the swipe's lists are set, before the first step.
        virtual void OnBeforeSwipe() {}
        // After a swipe that moved at least one step: with fewer than two blocks left the stage ends,
        // won by the remaining block, or by none when the board holds no block at all.
        virtual Engine::Task<> OnAfterSwipe();
        // After each collision pass; iteration = steps moved so far in this swipe. True asks for
        // another collision pass.
        virtual bool OnStepped(int32_t iteration) {
            (void)iteration;
            return false;
        }
        // The rule set's own state of the stage on the board beyond the entities (what an undo must
        // put back), as plain numbers; empty for a rule set that keeps none. RestoreState is called
        // after the board was rebuilt from a snapshot and handed over again (OnBeforeNewLevel ran).
        virtual std::vector<int32_t> SaveState() const { return {}; }
        virtual void RestoreState(const std::vector<int32_t>& state) { (void)state; }

    private:
        EntitiesManager* _manager;
    };

    // Every swipe of the input starts OnSwipe as a detached task (without an input, swipes arrive only
    // through OnSwipe). The input must outlive the manager.
    EntitiesManager(const Entities::EntitiesConfig& config, Services::Settings& settings,
                    GameInput::IInput* input, Services::IVibrate& vibrator,
                    Sounds::ISoundPlayer& soundPlayer);
    ~EntitiesManager();
    EntitiesManager(const EntitiesManager&) = delete;
    EntitiesManager& operator=(const EntitiesManager&) = delete;

    // The winning block, or none (a skipped stage, or a board left without blocks).
    Engine::Event<std::shared_ptr<Entities::Block>> LevelCompleted;
    // A swipe that moved something is finished (after the rule set's after-swipe hook).
    Engine::Event<> MovementCompleted;
    // The board accepts the next swipe.
    Engine::Event<> ReadyToMove;
    // A swipe was accepted.
    Engine::Event<> MovementStarted;

    // Takes the board of the built stage (its live lists, shared with the level builder), stores the
    // rule set, then calls its OnBeforeNewLevel.
    void InitLevel(const Map::BuiltLevel& level, Callbacks& callbacks);
    // Swipes are accepted from now on.
    void StartLevel();
    // InitLevel, then (detached) awaits the rule set's OnLevelRestarted and accepts swipes again.
    void RestartLevel(const Map::BuiltLevel& level, Callbacks& callbacks);
    // Stops accepting swipes, tells the rule set, raises LevelCompleted(block).
    void EndLevel(std::shared_ptr<Entities::Block> block);
    void OnLevelHidden();
    // Every block's movement trail on or off.
    void UpdateTrails(bool isActive);
    // Trails off, every entity hides, then waits hideDuration.
    Engine::Task<> HideEntities();
    // Every entity shows, then waits hideDuration (the hide duration, not the show duration).
    Engine::Task<> ShowEntities();

    // Resolves one swipe. Dropped (not queued) while a swipe runs, and when no stage was given yet.
    Engine::Task<> OnSwipe(Engine::Vector2Int direction);

    // Seconds per step for a swipe in this direction: timePerCell, unless a slide across the board
    // (width for horizontal swipes, height for vertical ones) would then take longer than maxMoveTime;
    // then maxMoveTime divided by that extent.
    float StepTime(Engine::Vector2Int direction) const;

    bool IsSwiping() const { return _isSwiping; }
    void SetIsSwiping(bool isSwiping) { _isSwiping = isSwiping; }

    const Entities::EntitiesConfig& Config() const { return *_config; }
    Entities::EntityList& Entities() const { return *_entities; }
    Entities::BlockList& Blocks() const { return *_blocks; }
    const Map::CellGrid& Grid() const { return _grid; }
    Engine::Vector2Int LevelSize() const { return _levelSize; }
    Map::LevelType LevelType() const { return _levelType; }
    Services::IVibrate& Vibrator() const { return *_vibrator; }
    Sounds::ISoundPlayer& SoundPlayer() const { return *_soundPlayer; }
    Engine::Vector2Int SwipeDirection() const { return _swipeDirection; }
    // The rule set of the current stage (null before the first InitLevel).
    Callbacks* CurrentCallbacks() const { return _callbacks; }

private:
    Engine::Task<bool> ProcessMovement(Engine::Vector2Int direction,
                                       std::shared_ptr<Entities::EntityList> entities, float time);
    SwipeFeedback HandlePenetration(const std::shared_ptr<Entities::EntityList>& movingEntities,
                                    const std::shared_ptr<Entities::EntityList>& obstacles,
                                    const std::shared_ptr<Entities::EntityList>& entities);
    void HandleCollisions(Engine::Vector2Int direction, Entities::EntityList& obstacles,
                          Entities::EntityList& movingEntities);
    Engine::Task<> MoveMany(Engine::Vector2Int direction, Entities::EntityList& movingEntities, float time);
    void GiveFeedback(const SwipeFeedback& feedback);
    Engine::Task<> FinishRestart(Callbacks& callbacks);

    Engine::Vector3 GetNextPosition(Engine::Vector2Int from, Engine::Vector2Int direction) const;
    Engine::Vector2Int ClampPosition(Engine::Vector2Int position) const;

    const Entities::EntitiesConfig* _config;
    Services::Settings* _settings;
    GameInput::IInput* _input;
    Services::IVibrate* _vibrator;
    Sounds::ISoundPlayer* _soundPlayer;

    std::shared_ptr<Entities::EntityList> _entities = std::make_shared<Entities::EntityList>();
    std::shared_ptr<Entities::BlockList> _blocks = std::make_shared<Entities::BlockList>();
    Map::CellGrid _grid;
    Map::LevelType _levelType = Map::LevelType::Default;
    Callbacks* _callbacks = nullptr;
    Engine::Vector2Int _levelSize;
    Engine::Vector2Int _swipeDirection;
    std::shared_ptr<Themes::Theme> _theme;
    bool _isSwiping = false;
    bool _hasLevel = false;

    Engine::SubscriptionHandle _themeSubscription;
    Engine::SubscriptionHandle _swipeSubscription;
};

}  // namespace CoreMechanic
