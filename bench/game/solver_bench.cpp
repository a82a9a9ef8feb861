// The board kernel and the solver behind mergeway-tool solve: kernel swipes per second on a 5x5 board
// with 8 blocks and 4 walls, distinct states per second while solving, and the time to solve every
// stage the game ships (assets/, as `mergeway-tool check assets` does).

#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Vector2Int.h"

#include "game/core/map/LevelGrid.h"
#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/Solver.h"

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::KernelState;
using CoreMechanic::Solver::Solver;

// 8 blocks of distinct values (nothing merges, so the board keeps its load) and 4 walls.
LevelGrid BusyStage() {
    std::vector<EntityDescription> entities;
    const Engine::Vector2Int blocks[] = {{0, 0}, {2, 0}, {4, 1}, {1, 2}, {3, 2}, {0, 4}, {2, 4}, {4, 4}};
    for (int i = 0; i < 8; ++i)
        entities.push_back({EntityTypes::Block, blocks[i], i + 1});
    for (Engine::Vector2Int wall : {Engine::Vector2Int{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        entities.push_back({EntityTypes::Wall, wall, 0});
    return LevelGrid({5, 5}, entities);
}

void BM_KernelSwipeBusyBoard(benchmark::State& state) {
    const BoardKernel kernel(BusyStage());
    KernelState board = kernel.Start();
    int turn = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        moved += kernel.Swipe(board, turn++ & 3).moved ? 1 : 0;
        benchmark::DoNotOptimize(board);
    }
    if (board.Blocks() != 8 || moved == 0)
        state.SkipWithError("the board lost its load or never moved");
    state.counters["swipes"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KernelSwipeBusyBoard);

// A stage the search must exhaust: pairs of equal blocks around walls on a 5x5 board, whose values
// never add up to one block.
LevelGrid SearchStage() {
    std::vector<EntityDescription> entities;
    const Engine::Vector2Int blocks[] = {{0, 0}, {4, 0}, {2, 1}, {0, 2}, {4, 2}, {2, 3}, {0, 4}, {4, 4}};
    const int values[] = {1, 1, 2, 2, 3, 3, 4, 5};
    for (int i = 0; i < 8; ++i)
        entities.push_back({EntityTypes::Block, blocks[i], values[i]});
    for (Engine::Vector2Int wall : {Engine::Vector2Int{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        entities.push_back({EntityTypes::Wall, wall, 0});
    return LevelGrid({5, 5}, entities);
}

void BM_SolveStates(benchmark::State& state) {
    const BoardKernel kernel(SearchStage());
    CoreMechanic::Solver::SolveOptions options;
    options.maxSwipes = 30;
    int64_t states = 0;
    for (auto _ : state)
        states += Solver::Solve(kernel, options).states;
    state.counters["states"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["states/solve"] = static_cast<double>(states) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolveStates)->Unit(benchmark::kMillisecond);

void BM_SolveShippedContent(benchmark::State& state) {
    Engine::Log::SetEnabled(false);
    const auto files = CoreMechanic::Solver::ContentCheck::LevelFilesUnder(MERGEWAY_ASSETS_DIR);
    int64_t stages = 0;
    for (auto _ : state) {
        for (const auto& file : files)
            stages += static_cast<int64_t>(CoreMechanic::Solver::ContentCheck::CheckFile(file, {}).size());
    }
    Engine::Log::SetEnabled(true);
    state.counters["stages"] = static_cast<double>(stages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolveShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
