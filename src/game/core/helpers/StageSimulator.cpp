/*
 * Plays a stage on the real swipe engine and reports what each swipe did. A private board owns the
 * object graph: Start builds the stage into it, places a counting wrapper between the engine and
 * the stage's own rule set, and seeds the engine's global generator. Swipe then runs the headless
 * loop until the engine's task ends and reads the wrapper's counters. The win flag, the undo
 * history and the loop's frame count live on the board, so the queries only read them. A Start has
 * to come before swipes and before anything that reaches the rule set.
 */
#include "game/core/helpers/StageSimulator.h"

#include <map>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/store/MemoryStore.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRunner.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/BoardHistory.h"
#include "game/core/board/Block.h"
#include "game/core/board/BlockPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/EntityTemplates.h"
#include "game/core/board/MathGate.h"
#include "game/core/board/WallPool.h"
#include "game/core/helpers/InstantBoardSweep.h"
#include "game/core/helpers/RecordingBossFeedback.h"
#include "game/core/helpers/Stats.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelObject.h"
#include "game/core/rules/CallbacksProvider.h"
#include "game/core/rules/PaintCallbacks.h"
#include "game/effects/QuietEffectManager.h"
#include "game/services/Haptics.h"
#include "game/services/Settings.h"
#include "game/sounds/QuietSoundPlayer.h"
#include "game/themes/Theme.h"

namespace CoreMechanic {

namespace {

using Entities::Entity;
using Entities::EntityTypes;

// The stage's rule set, counting what each swipe did. It stands in for the rule set towards the
// engine and hands every hook on, with the swipe's lists and kill function the engine gave it.
class CountingRules : public EntitiesManager::Callbacks {
public:
    using Callbacks::Callbacks;

    // Keeps a plain pointer and takes no ownership. It must be called before the engine sends the
    // first hook, because the pointer starts as null and is followed without a test.
    void SetRules(Callbacks& rules) { _rules = &rules; }
    const Callbacks& Rules() const { return *_rules; }

    void HandleMerge(Entity& penetrator, Entity& penetrated) override {
        ++merges;
        Inner().HandleMerge(penetrator, penetrated);
    }
    bool HandleKillPenetrator(Entity& penetrator, Entity& penetrated) override {
        return Inner().HandleKillPenetrator(penetrator, penetrated);
    }
    bool HandleKillPenetrated(Entity& penetrator, Entity& penetrated) override {
        return Inner().HandleKillPenetrated(penetrator, penetrated);
    }
    void HandleMathGate(Entity& penetrator, Entity& penetrated) override {
        Inner().HandleMathGate(penetrator, penetrated);
    }
    void OnStopped(Entity& entity) override { Inner().OnStopped(entity); }
    void OnBeforeNewLevel() override { Inner().OnBeforeNewLevel(); }
    Engine::Task<> OnLevelRestarted() override { return Inner().OnLevelRestarted(); }
    Engine::Task<> OnStageCompleted() override { return Inner().OnStageCompleted(); }
    void OnLevelEnded() override { Inner().OnLevelEnded(); }
    void OnLevelHidden() override { Inner().OnLevelHidden(); }
    void OnBeforeSwipe() override {
        // Both counters are cleared before the hook is passed on, so they cover one swipe only.
        merges = 0;
        steps = 0;
        Inner().OnBeforeSwipe();
    }
    Engine::Task<> OnAfterSwipe() override { return Inner().OnAfterSwipe(); }
    bool OnStepped(int32_t iteration) override {
        // Assigned, not added up: the last iteration the engine reports is the length of the
        // swipe. The rule set's answer goes back to the engine unchanged.
        steps = iteration;
        return Inner().OnStepped(iteration);
    }
    // Reads the rule set directly because Inner() writes to it and so cannot be called from a
    // const method.
    std::vector<int32_t> SaveState() const override { return _rules->SaveState(); }
    void RestoreState(const std::vector<int32_t>& state) override { Inner().RestoreState(state); }

    int32_t merges = 0;
    int32_t steps = 0;

private:
    // The engine fills the lists and the kill function on this wrapper, the only rule set it
    // knows, so they are copied across before each forwarded hook. A hook that bypassed this
    // method would let the rule set work with the values of an earlier call.
    Callbacks& Inner() {
        _rules->SwipeEntities = SwipeEntities;
        _rules->SwipeMovingEntities = SwipeMovingEntities;
        _rules->SwipeObstacles = SwipeObstacles;
        _rules->KillFunc = KillFunc;
        return *_rules;
    }

    Callbacks* _rules = nullptr;
};

}  // namespace

// Everything one simulator needs, wired together once and reused by each Start. Members are
// initialised from top to bottom and some take earlier ones (settings takes theme, currentTweens
// takes tweens, templates takes scene), so their order matters. The constructor body has the same
// constraint: each pointer it dereferences must have been filled by a line above.
struct StageSimulator::Board {
    explicit Board(std::shared_ptr<Themes::Theme> look)
        : theme(look ? std::move(look) : std::make_shared<Themes::Theme>()) {
        config.SetTimePerCell(0);
        config.SetMaxMoveTime(0);
        Entities::RegisterEntityTemplates(templates, config, effects);
        Map::LevelObject::RegisterTemplate(templates, "Platform");
        camera = scene.CreateGameObject("Main Camera")->AddComponent<Engine::Camera>();
        levelObject = templates.Instantiate("Platform")->GetComponent<Map::LevelObject>();
        blockPool = std::make_unique<Entities::BlockPool>(config, settings, effects, scene, templates);
        wallPool = std::make_unique<Entities::WallPool>(config, settings, scene, templates);
        builder = std::make_unique<Map::LevelBuilder>(*blockPool, *wallPool, config, settings, levelsConfig,
                                                      *levelObject, *camera, templates);
        manager = std::make_unique<EntitiesManager>(config, settings, nullptr, vibrator, sounds);
        manager->LevelCompleted.Subscribe([this](std::shared_ptr<Entities::Block>) { won = true; });
        rules = std::make_unique<CountingRules>(*manager);
        sweep = std::make_unique<InstantBoardSweep>(builder->Entities());
        provider = std::make_unique<CallbacksProvider>(*manager, *builder, settings, effects, textures,
                                                       *sweep, bossFeedback);
        history = std::make_unique<BoardHistory>(*manager, *builder);
        platform = std::make_unique<Engine::HeadlessPlatform>();
        // One frame of the loop: tweens advance first, then the scene updates with the same scaled
        // time step.
        platform->Loop().AddUpdateStep([this](const Engine::FrameTime& time) {
            tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
            scene.Update(time.deltaTime);
        });
        settings.SetTheme(theme);
    }
    // The platform goes first: its scheduler frees waiting tasks while everything they touch exists.
    ~Board() {
        platform.reset();
        history.reset();
    }

    Entities::EntitiesConfig config;
    std::shared_ptr<Themes::Theme> theme;
    Services::Settings settings{theme, Services::SettingsJson{}};
    // No rumble device: the requests of a simulation go nowhere and are not kept.
    Engine::MemoryStore hapticsSwitch;
    Services::Haptics vibrator{hapticsSwitch};
    Sounds::QuietSoundPlayer sounds;
    Effects::QuietEffectManager effects;
    Configs::LevelsConfig levelsConfig;
    Engine::TweenRunner tweens;
    Engine::TweenRunner::ScopedCurrent currentTweens{tweens};
    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    std::shared_ptr<Engine::Camera> camera;
    std::shared_ptr<Map::LevelObject> levelObject;
    std::unique_ptr<Entities::BlockPool> blockPool;
    std::unique_ptr<Entities::WallPool> wallPool;
    std::unique_ptr<Map::LevelBuilder> builder;
    std::unique_ptr<EntitiesManager> manager;
    std::unique_ptr<CountingRules> rules;
    Engine::TextureLibrary textures;
    RecordingBossFeedback bossFeedback;
    std::unique_ptr<InstantBoardSweep> sweep;
    std::unique_ptr<CallbacksProvider> provider;
    // The undo steps, which also know what each placed entity was described with.
    std::unique_ptr<BoardHistory> history;
    // Raised by the engine's LevelCompleted event and cleared only by Start; while it is set, Undo
    // refuses.
    bool won = false;
    std::unique_ptr<Engine::HeadlessPlatform> platform;
};

StageSimulator::StageSimulator(std::shared_ptr<Themes::Theme> theme)
    : _board(std::make_unique<Board>(std::move(theme))) {}

// Defined here because destroying the unique_ptr needs the complete Board type, which the header
// only declares.
StageSimulator::~StageSimulator() = default;

// The parsed result is dereferenced without a test, so the constant must stay text that FromJson
// accepts.
Engine::RandomState StageSimulator::DefaultRandomState() {
    return *Engine::RandomState::FromJson(Stats::DefaultRandomState);
}

void StageSimulator::Start(const Map::LevelGrid& stage, Engine::RandomState randomState) {
    Board& board = *_board;
    board.won = false;
    // Comes before SetRules, so anything the manager tells its rules while hiding the old level
    // still reaches that level's rule set.
    board.manager->OnLevelHidden();
    board.rules->SetRules((*board.provider)[stage]);
    board.manager->InitLevel(board.builder->Build(stage), *board.rules);
    board.manager->StartLevel();
    // Set after building and starting, so that draws made by those steps do not shift the sequence
    // the first swipe sees. The generator is global: simulators played in turn draw from the same
    // one.
    Engine::Random::Global().SetState(randomState);
    board.history->Reset(stage);
}

void StageSimulator::Start(const BoardSnapshot& snapshot) {
    Start(snapshot.AsStage(), snapshot.random);
    // Has to follow the other Start, which selects the rule set that receives this state.
    _board->rules->RestoreState(snapshot.rules);
}

bool StageSimulator::Undo() {
    Board& board = *_board;
    if (board.won)
        return false;
    return board.history->Undo();
}

BoardSnapshot StageSimulator::Snapshot() const {
    return _board->history->Current();
}

size_t StageSimulator::UndoSteps() const {
    return _board->history->Steps();
}

StageSimulator::SwipeReport StageSimulator::Swipe(Engine::Vector2Int direction) {
    Board& board = *_board;
    Engine::Task<> swipe = board.manager->OnSwipe(direction);
    // Generous: a slide across the board takes one frame per cell plus the settling frames.
    const Engine::Vector2Int size = board.manager->LevelSize();
    // For a 5 by 5 board this gives (5 + 5 + 4) * 4 + 60 = 116 frames. Reaching the limit is
    // treated as an error, so a swipe that never finishes cannot hang the caller.
    const int frameLimit = (size.x + size.y + 4) * 4 + 60;
    if (!board.platform->RunUntil([&] { return swipe.IsCompleted(); }, frameLimit))
        throw std::runtime_error("a swipe did not end");
    // Rethrows an exception kept in the finished task; without this call a failed swipe would be
    // reported as a normal one.
    swipe.Result();
    // If the last step reported was 3 and two merges were handled, the result is moved, 3 steps, 2
    // merges. With no step reported, steps stays 0 and the swipe counts as not moved.
    return {board.rules->steps > 0, board.rules->steps, board.rules->merges};
}

std::vector<StageSimulator::Piece> StageSimulator::Pieces() const {
    std::vector<Piece> pieces;
    // The loop's range reference keeps the temporary snapshot alive because entities is a data
    // member of it; a getter returning a reference would not give that guarantee before C++23.
    for (const Map::EntityDescription& entity : Snapshot().entities)
        pieces.push_back({entity.type, entity.position, entity.extraValue});
    return pieces;
}

Engine::Vector2Int StageSimulator::Size() const {
    return _board->manager->LevelSize();
}
bool StageSimulator::Won() const {
    return _board->won;
}
// Start does not reset this count, so the cost of one stage or swipe is the difference between two
// readings.
int64_t StageSimulator::FrameCount() const {
    return _board->platform->Loop().Time().frameCount;
}
const EntitiesManager& StageSimulator::Manager() const {
    return *_board->manager;
}

EntitiesManager& StageSimulator::Manager() {
    return *_board->manager;
}
// Gives the stage's own rule set, not the counting wrapper around it. Valid only after a Start,
// since before that there is no rule set to refer to.
const EntitiesManager::Callbacks& StageSimulator::Rules() const {
    return _board->rules->Rules();
}

}  // namespace CoreMechanic
