// The hint's search on every stage the game ships (the level files under assets/), from the stage's
// first board and from the board halfway through a shortest win (reached by playing the hints), with
// the game's budget and slices. Reported per board: the whole search's time (median, worst, and the
// sum over every board) and the longest single slice (Step), which is the most the search adds to one
// frame before the game's 2 ms time check can yield.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Vector2Int.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/Level.h"
#include "game/core/map/LevelFile.h"
#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/HintSearch.h"

namespace {

using CoreMechanic::BoardSnapshot;
using CoreMechanic::StageSimulator;
using CoreMechanic::Solver::HintAnswer;
using CoreMechanic::Solver::HintSearch;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Every shipped stage's first board and its board halfway through a shortest win.
std::vector<BoardSnapshot> ShippedBoards() {
    std::vector<BoardSnapshot> boards;
    StageSimulator simulator;
    for (const auto& file : CoreMechanic::Solver::ContentCheck::LevelFilesUnder(MERGEWAY_ASSETS_DIR)) {
        const auto level = CoreMechanic::Map::LevelFile::Load(file);
        for (CoreMechanic::Map::LevelGrid stage : level->Grids()) {
            stage.Validate();
            simulator.Start(stage);
            boards.push_back(simulator.Snapshot());
            HintAnswer hint = HintSearch::Run(boards.back());
            if (hint.outcome != HintAnswer::Outcome::Found)
                continue;
            for (int32_t played = 0, half = hint.swipesToWin / 2; played < half; ++played) {
                simulator.Swipe(Engine::kDirections[hint.direction]);
                hint = HintSearch::Run(simulator.Snapshot());
            }
            if (hint.swipesToWin > 1)
                boards.push_back(simulator.Snapshot());
        }
    }
    return boards;
}

void BM_HintOnShippedStages(benchmark::State& state) {
    Engine::Log::SetEnabled(false);
    const std::vector<BoardSnapshot> boards = ShippedBoards();
    std::vector<double> searches;
    double worstStep = 0;
    double worstKernelStep = 0;
    double replayTotal = 0;
    int64_t replayBoards = 0;
    int64_t unanswered = 0;
    for (auto _ : state) {
        searches.clear();
        for (const BoardSnapshot& board : boards) {
            const Clock::time_point started = Clock::now();
            HintSearch search(board);
            const bool replayed = !CoreMechanic::Solver::RulesFor(board.levelType);
            bool done = false;
            while (!done) {
                const Clock::time_point step = Clock::now();
                done = search.Step();
                const double stepMs = Milliseconds(Clock::now() - step);
                worstStep = std::max(worstStep, stepMs);
                if (!replayed)
                    worstKernelStep = std::max(worstKernelStep, stepMs);
            }
            searches.push_back(Milliseconds(Clock::now() - started));
            if (replayed) {
                replayTotal += searches.back();
                ++replayBoards;
            }
            unanswered += search.Answer().outcome == HintAnswer::Outcome::Found ? 0 : 1;
        }
    }
    Engine::Log::SetEnabled(true);
    std::vector<double> sorted = searches;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double ms : searches)
        total += ms;
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["median_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["total_ms"] = total;
    state.counters["worst_step_ms"] = worstStep;
    state.counters["worst_kernel_step_ms"] = worstKernelStep;
    state.counters["merge_target_boards"] = static_cast<double>(replayBoards);
    state.counters["merge_target_total_ms"] = replayTotal;
    state.counters["no_hint"] = static_cast<double>(unanswered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HintOnShippedStages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
