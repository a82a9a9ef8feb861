#pragma once
// Solves every stage of the level files under a folder: the designers' `mergeway-tool solve --all`,
// the content test and the content benchmark. Each stage gets its minimum, and its stored reference
// solution ("solution" in the file) is replayed to see whether it wins and whether it is longer than
// needed. Merge-target stages, whose blocks drop at random, are solved under a fresh game's generator
// state through the real engine (SeededSolver), with at most kSeededStates boards.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/solver/Difficulty.h"
#include "game/core/solver/Solver.h"

namespace CoreMechanic::Solver {

struct StageCheck {
    std::filesystem::path file;
    size_t stage = 0;
    // Why the stage was not solved (a board the kernel does not hold).
    std::optional<std::string> skipped;
    // Solved through the real engine under a fresh game's generator state (merge-target stages).
    bool seeded = false;
    SolveResult result;
    // The stored solution, when the stage has one, and whether it wins under the stage's rule set.
    std::optional<std::vector<int>> stored;
    bool storedWins = false;
    // How hard the stage plays, when asked for (stages the board kernel holds).
    std::optional<Difficulty> difficulty;
    double milliseconds = 0;
};

class ContentCheck {
public:
    static constexpr int64_t kSeededStates = 20'000;

    // The level files (JSON objects with "stages") under the folder, at any depth, in path order.
    // Other JSON files (packs, configuration, themes) are passed over. Throws LevelFormatError for a
    // file that is not JSON.
    static std::vector<std::filesystem::path> LevelFilesUnder(const std::filesystem::path& folder);

    // Every stage of one level file, with its difficulty measured when `difficulty` is given. Throws
    // LevelFormatError for a malformed file or solution.
    static std::vector<StageCheck> CheckFile(const std::filesystem::path& file, const SolveOptions& options,
                                             const DifficultyOptions* difficulty = nullptr);

    // The direction (0 up .. 3 left) of a level-file name "Up", "Right", "Down", "Left", or -1.
    static int DirectionFromName(const std::string& name);
};

}  // namespace CoreMechanic::Solver
