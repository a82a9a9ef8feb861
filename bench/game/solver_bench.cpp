// The board kernel and the solver behind mergeway-tool solve: kernel swipes per second on a 5x5 board
// with 8 blocks and 4 walls and on a 7x7 board with 20 blocks and 10 walls, one at a time and four at
// once (a search's expansion of a board), beside the kernel's step-by-step swipe (the engine's own
// order of passes, which the kernel took for every board before the line slide) and beside a plain
// byte-array slide ending on the same cells (the yardstick); distinct states per second while
// solving, and the time to solve every stage the game ships (assets/, as `mergeway-tool check
// assets` does).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Vector2Int.h"

#include "game/core/map/LevelGrid.h"
#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/Solver.h"
#include "game/core/solver/StepSwipe.h"

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::KernelState;
using CoreMechanic::Solver::Solver;

// 8 blocks of distinct values (nothing merges, so the board keeps its load) and 4 walls on 5x5.
LevelGrid BusyStage5() {
    std::vector<EntityDescription> entities;
    const Engine::Vector2Int blocks[] = {{0, 0}, {2, 0}, {4, 1}, {1, 2}, {3, 2}, {0, 4}, {2, 4}, {4, 4}};
    for (int i = 0; i < 8; ++i)
        entities.push_back({EntityTypes::Block, blocks[i], i + 1});
    for (Engine::Vector2Int wall : {Engine::Vector2Int{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        entities.push_back({EntityTypes::Wall, wall, 0});
    return LevelGrid({5, 5}, entities);
}

// 20 blocks of distinct values and 10 walls on 7x7, on cells picked by a fixed linear congruence.
LevelGrid BusyStage7() {
    std::vector<Engine::Vector2Int> cells;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y)
            cells.push_back({x, y});
    }
    std::vector<EntityDescription> entities;
    uint32_t seed = 12345;
    for (int i = 0; i < 30; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const size_t pick = (seed >> 8) % cells.size();
        const Engine::Vector2Int cell = cells[pick];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(pick));
        entities.push_back(i < 20 ? EntityDescription{EntityTypes::Block, cell, i + 1}
                                  : EntityDescription{EntityTypes::Wall, cell, 0});
    }
    return LevelGrid({7, 7}, entities);
}

LevelGrid BusyStage(int64_t side) {
    return side == 5 ? BusyStage5() : BusyStage7();
}

// Swipes up, right, down and left in turn; `swipe` plays one on the board and says whether it moved.
template <typename Swipe>
void SwipeInTurn(benchmark::State& state, const BoardKernel& kernel, Swipe swipe) {
    KernelState board = kernel.Start();
    const int32_t blocks = board.Blocks();
    int turn = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        moved += swipe(board, turn++ & 3) ? 1 : 0;
        benchmark::DoNotOptimize(board);
    }
    if (board.Blocks() != blocks || moved == 0)
        state.SkipWithError("the board lost its load or never moved");
    state.counters["swipes"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_KernelSwipeBusyBoard(benchmark::State& state) {
    const BoardKernel kernel(BusyStage(state.range(0)));
    SwipeInTurn(state, kernel, [&kernel](KernelState& board, int direction) {
        return kernel.Swipe(board, direction).moved;
    });
}
BENCHMARK(BM_KernelSwipeBusyBoard)->Arg(5)->Arg(7);

// The search's expansion of a board: its four swipes at once (the pieces laid out once), then on from
// the board the turn's swipe reached; four swipes an iteration.
void BM_KernelSwipeEachBusyBoard(benchmark::State& state) {
    const BoardKernel kernel(BusyStage(state.range(0)));
    KernelState board = kernel.Start();
    const int32_t blocks = board.Blocks();
    std::array<KernelState, 4> after;
    std::array<CoreMechanic::Solver::KernelSwipe, 4> reports;
    int turn = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        kernel.SwipeEach(board, after, reports);
        const size_t direction = static_cast<size_t>(turn++ & 3);
        moved += reports[direction].moved ? 1 : 0;
        board = after[direction];
        benchmark::DoNotOptimize(after);
    }
    if (board.Blocks() != blocks || moved == 0)
        state.SkipWithError("the board lost its load or never moved");
    state.counters["swipes"] =
        benchmark::Counter(4.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KernelSwipeEachBusyBoard)->Arg(5)->Arg(7);

void BM_StepSwipeBusyBoard(benchmark::State& state) {
    const BoardKernel kernel(BusyStage(state.range(0)));
    SwipeInTurn(state, kernel, [&kernel](KernelState& board, int direction) {
        return CoreMechanic::Solver::StepSwipe(board, kernel.Width(), kernel.Height(), kernel.Rules(),
                                               direction)
            .moved;
    });
}
BENCHMARK(BM_StepSwipeBusyBoard)->Arg(5)->Arg(7);

// The yardstick: the board as bytes, one a cell (0 empty, 1 wall, 2 a block), each line slid towards
// its front in one pass that packs the blocks against the edge or the wall ahead.
struct ByteBoard {
    int width = 0;
    int height = 0;
    std::array<uint8_t, KernelState::kMaxCells> cells{};

    ByteBoard(const KernelState& state, int w, int h) : width(w), height(h) {
        for (int i = 0; i < state.count; ++i) {
            const auto& piece = state.pieces[static_cast<size_t>(i)];
            cells[static_cast<size_t>(piece.y * width + piece.x)] = piece.Type() == EntityTypes::Wall ? 1 : 2;
        }
    }

    // Lines as the kernel walks them: up, right, down, left.
    bool Slide(int direction) {
        const bool vertical = direction % 2 == 0;
        const int lines = vertical ? width : height;
        const int length = vertical ? height : width;
        const int lineStep = vertical ? 1 : width;
        static constexpr int kNone = 0;
        const int first = direction == 0 ? (height - 1) * width : direction == 1 ? width - 1 : kNone;
        const int back = direction == 0 ? -width : direction == 1 ? -1 : direction == 2 ? width : 1;
        bool moved = false;
        for (int line = 0; line < lines; ++line) {
            const int front = first + line * lineStep;
            int free = 0;  // the frontmost cell a block may slide to
            for (int at = 0; at < length; ++at) {
                uint8_t& cell = cells[static_cast<size_t>(front + at * back)];
                if (cell == 1) {
                    free = at + 1;
                } else if (cell == 2) {
                    if (free != at) {
                        cells[static_cast<size_t>(front + free * back)] = 2;
                        cell = 0;
                        moved = true;
                    }
                    ++free;
                }
            }
        }
        return moved;
    }
};

void BM_ByteArraySlideBusyBoard(benchmark::State& state) {
    const BoardKernel kernel(BusyStage(state.range(0)));
    ByteBoard board(kernel.Start(), kernel.Width(), kernel.Height());
    int turn = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        moved += board.Slide(turn++ & 3) ? 1 : 0;
        benchmark::DoNotOptimize(board);
    }
    // The kernel, swiped as often, stands on the same cells.
    KernelState kernelBoard = kernel.Start();
    for (int i = 0; i < turn; ++i)
        kernel.Swipe(kernelBoard, i & 3);
    if (ByteBoard(kernelBoard, kernel.Width(), kernel.Height()).cells != board.cells || moved == 0)
        state.SkipWithError("the byte-array slide left the kernel's cells");
    state.counters["swipes"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ByteArraySlideBusyBoard)->Arg(5)->Arg(7);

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
