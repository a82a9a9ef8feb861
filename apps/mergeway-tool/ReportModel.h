#pragma once
// What `mergeway-tool report` shows, gathered before anything is drawn: the levels of a content folder
// in the order a player meets them, each with the solver's measures of its hardest stage, its obstacle
// pieces, whether it is a breather, and what players did on it when analytics files are given; and the
// levels that play much harder or easier than their neighbours.

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/solver/Difficulty.h"

namespace Tool::Report {

// What players did on one level, summed over every analytics file given.
struct PlayerCounts {
    int64_t starts = 0;
    int64_t completions = 0;
    int64_t restarts = 0;
    int64_t skips = 0;
    int64_t undos = 0;
    int64_t hints = 0;
    // Sessions whose last row was on this level (the game closed, or an hour's pause followed).
    int64_t sessionEnds = 0;
};

struct LevelEntry {
    std::string name;
    std::string group;  // "Group 3", "Special 1", "Pack Nebula", or "Levels" for a folder without groups
    std::string kind;   // the level's levelType
    bool ordinary = true;
    bool pack = false;
    bool tutorial = false;
    bool breather = false;
    int stages = 0;
    // Over the stages the solver measured (merge-target stages are solved, not measured): the most
    // swipes a stage needs, its largest dead share, its lowest random win, the fewest optimal first
    // swipes, and the reachable boards of all stages together. measured is false when no stage was.
    bool measured = false;
    int minSwipes = 0;
    double deadShare = 0;
    double randomWin = 1;
    int optimalFirstMoves = 0;
    int64_t reachable = 0;
    bool unsolved = false;
    std::map<std::string, int> obstacles;  // entity kind -> pieces, blocks left out
    PlayerCounts players;
};

struct Outlier {
    size_t index;         // into Model::levels
    std::string measure;  // "randomWin", "deadShare" or "minSwipes"
    double value;
    double neighbours;  // the median of the neighbours' values
    bool harder;
};

struct Model {
    std::filesystem::path folder;
    // The sequence (ordinary levels with the special ones set in at the configured mean spacing), then
    // the bonus packs' levels.
    std::vector<LevelEntry> levels;
    std::vector<std::string> groups;  // in order of first appearance
    std::vector<Outlier> outliers;
    bool hasAnalytics = false;
    int64_t analyticsFiles = 0;
    int64_t analyticsRows = 0;
    int64_t refusedRows = 0;
};

// Thrown for a folder or file that cannot be read as content or as analytics.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The levels under `folder`: with config/levels.json, its ordinary and special groups (specialLevelIn
// gives the spacing) and the packs of packs/; without it, every level file under the folder in path
// order, as one group. Every stage is solved and measured with `difficulty`, `jobs` files at a time.
Model LoadContent(const std::filesystem::path& folder,
                  const CoreMechanic::Solver::DifficultyOptions& difficulty, int jobs);

// Adds what players did, from each folder: its analytics.db, or else every *.db file in it. Rows are
// set to a level by the level name in the level rows' info; undo, hint, skip and session ends go to the
// level last started in the same file.
void AddAnalytics(Model& model, const std::vector<std::filesystem::path>& folders);

// Marks breathers (an ordinary level two or more swipes below the median of its neighbours) and lists
// the ordinary levels whose measures stand far from their neighbours' (up to three each side in the
// same group).
void FindOutliers(Model& model);

}  // namespace Tool::Report
