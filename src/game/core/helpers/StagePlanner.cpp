/*
 * Looks for winning swipes by cost: the stored solution is replayed on a board kernel in up to
 * eight orientations, and the solver searches only when none of them wins. Swipes stay plain
 * direction numbers throughout and become vectors only in the returned answer.
 */
#include "game/core/helpers/StagePlanner.h"

#include <stdexcept>

#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/Solver.h"

namespace CoreMechanic {

namespace {

std::vector<Engine::Vector2Int> ToVectors(const std::vector<int>& swipes) {
    std::vector<Engine::Vector2Int> vectors;
    vectors.reserve(swipes.size());
    for (int swipe : swipes)
        vectors.push_back(Map::LevelGrid::DirectionToVector(static_cast<Map::LevelGrid::Direction>(swipe)));
    return vectors;
}

}  // namespace

std::vector<int> StagePlanner::Transform(const std::vector<int>& swipes, bool mirror, int quarterTurns) {
    std::vector<int> result;
    result.reserve(swipes.size());
    for (int swipe : swipes) {
        // A left-right mirror swaps right (1) and left (3); a quarter turn moves every direction on.
        const int mirrored = mirror ? (4 - swipe) % 4 : swipe;
        // For example, left (3) mirrors to (4 - 3) % 4 = 1, and one quarter turn then makes it 2,
        // down. Up (0) and down (2) are unchanged by the mirror.
        result.push_back((mirrored + quarterTurns) % 4);
    }
    return result;
}

std::vector<Engine::Vector2Int> StagePlanner::Plan(const Map::LevelGrid& stage) {
    std::optional<Solver::BoardKernel> kernel;
    try {
        kernel.emplace(stage);
    } catch (const std::invalid_argument&) {
        return {};
    }
    if (const auto& solution = stage.Solution(); solution && !solution->empty()) {
        std::vector<int> authored;
        for (Map::LevelGrid::Direction direction : *solution)
            authored.push_back(static_cast<int>(direction));
        // The first candidate has no mirror and no turn, so a board still in its authored
        // orientation is settled by a single replay.
        for (bool mirror : {false, true}) {
            for (int turns = 0; turns < 4; ++turns) {
                const std::vector<int> candidate = Transform(authored, mirror, turns);
                if (Solver::Solver::Play(*kernel, candidate).won)
                    return ToVectors(candidate);
            }
        }
    }
    Solver::SolveOptions options;
    options.maxSwipes = kSearchSwipes;
    options.maxStates = kSearchStates;
    const Solver::SolveResult result = Solver::Solver::Solve(*kernel, options);
    return result.solvable ? ToVectors(result.swipes) : std::vector<Engine::Vector2Int>{};
}

}  // namespace CoreMechanic
