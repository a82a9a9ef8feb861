// Swipe resolution on a busy board: 7x7 cells, 20 blocks of distinct values (so nothing merges and the
// board keeps its load) and 10 walls, swiped up, right, down and left in turn through the real swipe
// engine, level builder and pools on the headless platform, with zero step time (one frame per step).
// Reported as swipes per second.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRunner.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/board/BlockPool.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/EntityTemplates.h"
#include "game/core/board/WallPool.h"
#include "game/core/map/LevelBuilder.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelObject.h"
#include "game/effects/QuietEffectManager.h"
#include "game/services/QuietVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/QuietSoundPlayer.h"
#include "game/themes/Theme.h"

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;

constexpr int kSize = 7;
constexpr int kBlocks = 20;
constexpr int kWalls = 10;

// 20 blocks and 10 walls on distinct cells of a 7x7 board, the same layout every run.
CoreMechanic::Map::LevelGrid BusyStage() {
    Engine::RandomScope scope(Engine::RandomState{12345, 678, 91011, 1213});
    std::vector<Engine::Vector2Int> cells;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y)
            cells.push_back({x, y});
    }
    std::vector<EntityDescription> entities;
    for (int i = 0; i < kBlocks + kWalls; ++i) {
        const int pick = Engine::Random::Global().Range(0, static_cast<int32_t>(cells.size()));
        const Engine::Vector2Int cell = cells[static_cast<size_t>(pick)];
        cells.erase(cells.begin() + pick);
        if (i < kBlocks)
            entities.push_back({EntityTypes::Block, cell, i + 1});
        else
            entities.push_back({EntityTypes::Wall, cell, 0});
    }
    return CoreMechanic::Map::LevelGrid({kSize, kSize}, entities);
}

struct Board {
    Board() {
        config.SetTimePerCell(0);
        config.SetMaxMoveTime(0);
        theme->blockMaterials.push_back(std::make_shared<Engine::Material>("Block"));
        theme->effects.mergeEffect = "Merge";
        theme->effects.moveTrail = std::string(CoreMechanic::Entities::kMoveTrailTemplate);
        CoreMechanic::Entities::RegisterEntityTemplates(templates, config, effects);
        CoreMechanic::Map::LevelObject::RegisterTemplate(templates, "Platform");
        camera = scene.CreateGameObject("Main Camera")->AddComponent<Engine::Camera>();
        levelObject = templates.Instantiate("Platform")->GetComponent<CoreMechanic::Map::LevelObject>();
        blockPool =
            std::make_unique<CoreMechanic::Entities::BlockPool>(config, settings, effects, scene, templates);
        wallPool = std::make_unique<CoreMechanic::Entities::WallPool>(config, settings, scene, templates);
        builder = std::make_unique<CoreMechanic::Map::LevelBuilder>(
            *blockPool, *wallPool, config, settings, levelsConfig, *levelObject, *camera, templates);
        manager =
            std::make_unique<CoreMechanic::EntitiesManager>(config, settings, nullptr, vibrator, sounds);
        rules = std::make_unique<CoreMechanic::EntitiesManager::Callbacks>(*manager);
        platform = std::make_unique<Engine::HeadlessPlatform>();
        platform->Loop().AddUpdateStep([this](const Engine::FrameTime& time) {
            tweens.Tick(time.deltaTime, time.unscaledDeltaTime);
            scene.Update(time.deltaTime);
        });
        settings.SetTheme(theme);
        manager->InitLevel(builder->Build(BusyStage()), *rules);
        manager->StartLevel();
    }
    ~Board() { platform.reset(); }

    void Swipe(Engine::Vector2Int direction) {
        Engine::Task<> swipe = manager->OnSwipe(direction);
        platform->RunUntil([&] { return swipe.IsCompleted(); }, 100);
    }

    CoreMechanic::Entities::EntitiesConfig config;
    std::shared_ptr<Themes::Theme> theme = std::make_shared<Themes::Theme>();
    Services::Settings settings{theme, Services::SettingsJson{}};
    Services::QuietVibrate vibrator;
    Sounds::QuietSoundPlayer sounds;
    Effects::QuietEffectManager effects;
    Configs::LevelsConfig levelsConfig;
    Engine::TweenRunner tweens;
    Engine::TweenRunner::ScopedCurrent currentTweens{tweens};
    Engine::Scene scene;
    Engine::TemplateRegistry templates{scene};
    std::shared_ptr<Engine::Camera> camera;
    std::shared_ptr<CoreMechanic::Map::LevelObject> levelObject;
    std::unique_ptr<CoreMechanic::Entities::BlockPool> blockPool;
    std::unique_ptr<CoreMechanic::Entities::WallPool> wallPool;
    std::unique_ptr<CoreMechanic::Map::LevelBuilder> builder;
    std::unique_ptr<CoreMechanic::EntitiesManager> manager;
    std::unique_ptr<CoreMechanic::EntitiesManager::Callbacks> rules;
    std::unique_ptr<Engine::HeadlessPlatform> platform;
};

void BM_SwipeBusyBoard(benchmark::State& state) {
    Board board;
    const int64_t framesBefore = board.platform->Loop().Time().frameCount;
    size_t turn = 0;
    for (auto _ : state)
        board.Swipe(Engine::kDirections[turn++ % 4]);
    if (board.manager->Blocks().size() != static_cast<size_t>(kBlocks))
        state.SkipWithError("blocks merged: the board lost its load");
    state.counters["swipes"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/swipe"] =
        static_cast<double>(board.platform->Loop().Time().frameCount - framesBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_SwipeBusyBoard);

}  // namespace
