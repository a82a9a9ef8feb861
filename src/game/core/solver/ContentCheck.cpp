/*
 * Finds the level files under a folder and solves their stages one by one, timing each and
 * replaying its stored solution if it has one. Paths from LevelFilesUnder are meant for CheckFile,
 * which picks the board kernel or the seeded engine by the stage's rule set. A malformed file or
 * solution throws and ends the whole file, while an exception during solving is noted on that
 * stage and the next one goes on.
 */
#include "game/core/solver/ContentCheck.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/solver/SeededSolver.h"

namespace CoreMechanic::Solver {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Map::LevelFormatError;

int ContentCheck::DirectionFromName(const std::string& name) {
    // Trying the names DirectionName gives keeps both conversions in step; the match is exact, so
    // "up" is not found.
    for (int direction = 0; direction < 4; ++direction) {
        if (name == DirectionName(direction))
            return direction;
    }
    return -1;
}

std::vector<fs::path> ContentCheck::LevelFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        // The content decides, not the name, so each .json file is parsed here, and one that
        // cannot be read ends the listing.
        if (Map::LevelJson::IsLevelObject(Map::LevelFile::ReadJson(entry.path())))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the reports repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<StageCheck> ContentCheck::CheckFile(const fs::path& file, const SolveOptions& options,
                                                const DifficultyOptions* difficulty) {
    const Json json = Map::LevelFile::ReadJson(file);
    Map::Level level;
    try {
        level = Map::LevelJson::LevelFromJson(json, file.stem().string());
    } catch (const LevelFormatError& error) {
        throw error.WithContext(file.string());
    }
    std::vector<StageCheck> checks;
    const Json& stages = json["stages"];
    // Grids and the raw JSON stages are paired by index, so the loader must keep one grid per
    // stage in file order.
    for (size_t i = 0; i < level.Grids().size(); ++i) {
        StageCheck check;
        check.file = file;
        check.stage = i;
        if (const auto found = stages[i].find("solution"); found != stages[i].end()) {
            const std::string member = "stages[" + std::to_string(i) + "].solution";
            if (!found->is_array())
                throw LevelFormatError(member, "expected an array of directions").WithContext(file.string());
            std::vector<int> stored;
            for (const Json& name : *found) {
                // A non-string entry becomes -1 and fails like an unknown name. ["Up", "Left"] is
                // stored as 0, 3.
                const int direction = name.is_string() ? DirectionFromName(name.get<std::string>()) : -1;
                if (direction < 0)
                    throw LevelFormatError(member, name.dump() + " is not one of Up, Right, Down, Left")
                        .WithContext(file.string());
                stored.push_back(direction);
            }
            // An empty array still counts as a stored solution, of no swipes, unlike a stage
            // without the member.
            check.stored = std::move(stored);
        }

        // The stored kind may be stale; the rule set follows the content.
        Map::LevelGrid stage = level.Grids()[i];
        const auto started = std::chrono::steady_clock::now();
        try {
            stage.Validate();
            if (RulesFor(stage.LevelType())) {
                const BoardKernel kernel(stage);
                check.result = Solver::Solve(kernel, options);
                if (check.stored)
                    check.storedWins = Solver::Play(kernel, *check.stored).won;
                if (difficulty)
                    check.difficulty = MeasureDifficulty(kernel, *difficulty);
            } else {
                // Random drops: solved under a fresh game's generator state, through the real engine.
                const Engine::RandomState seed = StageSimulator::DefaultRandomState();
                SolveOptions seeded = options;
                // The cap only lowers the caller's limit: 200,000 becomes 20,000, while 5,000
                // stays.
                seeded.maxStates = std::min<int64_t>(options.maxStates, kSeededStates);
                check.result = SeededSolver::Solve(stage, seed, seeded);
                // Difficulty stays unset on this path, because measuring it needs a board kernel.
                check.seeded = true;
                if (check.stored)
                    check.storedWins = SeededSolver::Wins(stage, seed, *check.stored);
            }
        } catch (const std::exception& error) {
            // Results filled in before the exception are kept, so check this text before relying
            // on them.
            check.skipped = error.what();
        }
        check.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Skipped stages are added too, so an entry's position equals its stage index.
        checks.push_back(std::move(check));
    }
    return checks;
}

}  // namespace CoreMechanic::Solver
