// Swipe resolution on a busy board: 7x7 cells, 20 blocks of distinct values (so nothing merges and the
// board keeps its load) and 10 walls, swiped up, right, down and left in turn through the real swipe
// engine, level builder and pools on the headless platform, with zero step time (one frame per step).
// Reported as swipes per second.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

#include "game/core/board/EntitiesManager.h"
#include "game/core/board/EntityTemplates.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelGrid.h"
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

std::shared_ptr<Themes::Theme> BenchTheme() {
    auto theme = std::make_shared<Themes::Theme>();
    theme->blockMaterials.push_back(std::make_shared<Engine::Material>("Block"));
    theme->effects.mergeEffect = "Merge";
    theme->effects.moveTrail = std::string(CoreMechanic::Entities::kMoveTrailTemplate);
    return theme;
}

void BM_SwipeBusyBoard(benchmark::State& state) {
    CoreMechanic::StageSimulator board(BenchTheme());
    board.Start(BusyStage());
    const int64_t framesBefore = board.FrameCount();
    size_t turn = 0;
    for (auto _ : state)
        board.Swipe(Engine::kDirections[turn++ % 4]);
    if (board.Manager().Blocks().size() != static_cast<size_t>(kBlocks))
        state.SkipWithError("blocks merged: the board lost its load");
    state.counters["swipes"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/swipe"] =
        static_cast<double>(board.FrameCount() - framesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SwipeBusyBoard);

}  // namespace
