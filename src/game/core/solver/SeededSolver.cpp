/*
 * Searches breadth-first over swipe sequences: each sequence of a layer is replayed on one shared
 * simulator, extended by each of the four directions, and kept for the next layer if its board is
 * new. A text key of the board decides whether two sequences have the same future. Every replay
 * has to begin with Start, which puts back the stage and the seed; without it the swipes would
 * continue from the board of the previous replay.
 */
#include "game/core/solver/SeededSolver.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "game/core/helpers/StageSimulator.h"

namespace CoreMechanic::Solver {

namespace {

// The board after a sequence, with what decides the drops still to come.
std::string Key(const StageSimulator& simulator, size_t swipes) {
    // Only the parity of the count goes in, so boards after 2 and 4 swipes can match, while boards
    // after 2 and 3 cannot.
    std::string key = std::to_string(swipes % 2);
    const Engine::RandomState random = Engine::Random::Global().State();
    key += ":" + std::to_string(random.s0) + "," + std::to_string(random.s1) + "," +
           std::to_string(random.s2) + "," + std::to_string(random.s3);
    for (const StageSimulator::Piece& piece : simulator.Pieces()) {
        key += ";" + std::to_string(static_cast<int>(piece.type)) + "@" + std::to_string(piece.position.x) +
               "," + std::to_string(piece.position.y) + "=" + std::to_string(piece.value);
    }
    return key;
}

}  // namespace

SolveResult SeededSolver::Solve(const Map::LevelGrid& stage, Engine::RandomState seed,
                                const SolveOptions& options) {
    SolveResult result;
    StageSimulator simulator;
    simulator.Start(stage, seed);
    std::unordered_set<std::string> seen = {Key(simulator, 0)};
    result.states = 1;
    // One empty sequence to begin with, so the layer at depth d holds sequences of d swipes that
    // each moved something.
    std::vector<std::vector<int>> layer = {{}};
    int64_t expanded = 0;
    int64_t moves = 0;
    for (int32_t depth = 0; depth < options.maxSwipes && !layer.empty(); ++depth) {
        std::vector<std::vector<int>> next;
        for (const std::vector<int>& sequence : layer) {
            ++expanded;
            for (int direction = 0; direction < 4; ++direction) {
                simulator.Start(stage, seed);
                for (int earlier : sequence)
                    simulator.Swipe(Engine::kDirections[earlier]);
                const StageSimulator::SwipeReport report = simulator.Swipe(Engine::kDirections[direction]);
                if (!report.moved)
                    continue;
                ++moves;
                std::vector<int> longer = sequence;
                longer.push_back(direction);
                if (simulator.Won()) {
                    result.solvable = true;
                    result.swipes = longer;
                    result.branching = static_cast<double>(moves) / static_cast<double>(expanded);
                    // The search keeps no merge counts, so the winning sequence is played once
                    // more to add them up.
                    simulator.Start(stage, seed);
                    for (int swipe : result.swipes)
                        result.merges += simulator.Swipe(Engine::kDirections[swipe]).merges;
                    return result;
                }
                if (!seen.insert(Key(simulator, longer.size())).second)
                    continue;
                if (++result.states >= options.maxStates) {
                    result.limitReached = true;
                    return result;
                }
                next.push_back(std::move(longer));
            }
        }
        layer = std::move(next);
    }
    result.branching = expanded > 0 ? static_cast<double>(moves) / static_cast<double>(expanded) : 0;
    return result;
}

// Swipes left over after the win are skipped, and swipes that move nothing are let through. Each
// direction must lie in 0 to 3, since it indexes kDirections unchecked.
bool SeededSolver::Wins(const Map::LevelGrid& stage, Engine::RandomState seed,
                        const std::vector<int>& swipes) {
    StageSimulator simulator;
    simulator.Start(stage, seed);
    for (int direction : swipes) {
        if (!simulator.Won())
            simulator.Swipe(Engine::kDirections[direction]);
    }
    return simulator.Won();
}

}  // namespace CoreMechanic::Solver
