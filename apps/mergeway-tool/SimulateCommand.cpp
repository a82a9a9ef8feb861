// mergeway-tool simulate: plays a stage with a list of swipes through the game's own swipe engine on
// the headless platform, under the rule set of the stage's level type, and prints the resulting board
// as JSON.

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

#include "game/core/helpers/BoardJson.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"

#include "StageArgument.h"
#include "SwipeList.h"

namespace Tool {

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using Json = nlohmann::ordered_json;

// ParseOptions prints this text unchanged. The defaults, exit statuses and member names quoted in
// it are hand-written copies of what the code does, so a change to the code needs the same change
// here.
constexpr const char* kHelp =
    R"(Usage: mergeway-tool simulate STAGE.json [--swipes DIRECTION[,DIRECTION...]] [--seed STATE]

Plays one stage with the given swipes, in order, through the game's swipe engine under the rule set
of the stage's level type, as the game picks it, and prints the board afterwards. Swipes after the
stage was won are ignored. DIRECTION is up, right, down or left (any letter case), or undo: the
game's undo, which puts back the board (and the generator's state) from before the last swipe that
moved something, and does nothing at the stage's start (left,up,undo,right plays as left,right).

Rule sets, by the stage's levelType (the stored member; without one, the kind validation derives):
  BossMergeTarget  won when a block reaches the target (the extraValue of the stage's first
                   BossMergeTarget entity, 0 without one); while it is not reached, blocks of value 1
                   or 2 drop onto random free cells after every second swipe that moved something,
                   and two (a 1 and a random one) after such a swipe that leaves one block
  BossPaint        every block paints the unpainted cell it stands on after each step, losing one of
                   its value (its remaining paint); won when every cell but the walls' is painted
  BossSticky, BossSleepy
                   what touches a sticky boss stops with it; won when fewer than two blocks are left
  any other        won when fewer than two blocks are left

--seed STATE: the engine's random generator state installed before the first swipe, as the JSON
object {"s0":..,"s1":..,"s2":..,"s3":..} of four 32-bit integers; it fixes where and which blocks a
merge-target board drops. Default: the state a fresh game starts from,
{"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446}.

Input: a stage file, the stage form of the level files:
  {"size":{"x":4,"y":5},
   "entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":1},
               {"type":"Wall","position":{"x":1,"y":1}}],
   "tutorial":["Up","Left"],
   "difficulty":"Easy"}
Entity kinds: None, Wall, Block, Magnet, MovingWall, Lock, MathGate, BossMergeTarget, BossPaint,
BossSticky, BossSleepy, Key. extraValue is a block's value, a gate's number or a boss's target
(default 0). Every position must lie on the board (0 <= x < size.x, 0 <= y < size.y); the
merge-target and paint bosses stand on no cell and may have any position. levelType picks the rule
set; the other members (derived values, tutorial, difficulty) are read but play no part.

Output: one JSON object on stdout:
  {"size":[w,h],
   "entities":[{"type":"Block","position":[x,y],"value":v},...],
   "won":true|false,
   "swipes":[{"direction":"up","moved":true,"steps":3,"merges":1},...]}
   (an undo reports {"direction":"undo","undone":true|false})
entities are the board's entities in board-list order, blocks dropped during play included (after
the others); value is a block's value (on a paint board its remaining paint), a gate's number, or the
description's extraValue for the other kinds; a boss that stands on no cell has position [-1,-1].
Each played swipe reports whether anything moved, the number of cells moved and the number of
merges.

Exit status: 0 success; 1 the engine failed while playing; 2 bad usage, an unknown direction, a bad
--seed, or a file that cannot be read, is not a stage, names an unknown kind, places an entity off
the board or whose level type cannot be derived.
)";

// The position in this table is the direction number: ParseSwipes stores the index it finds here,
// and PlaySwipes uses the same number for Engine::kDirections and to get the name back. The order
// therefore has to match Engine::kDirections; swapping two names would play one direction and
// report another.
constexpr const char* kDirectionNames[] = {"up", "right", "down", "left"};

// Returns the exit status for bad input as well as printing, so callers can report and leave in
// one statement. The message goes to stderr, which keeps stdout free for the JSON result.
int Usage(const std::string& message) {
    std::cerr << "mergeway-tool simulate: " << message << "\n";
    return 2;
}

// The arguments as they were typed. Swipes and seed stay text until RunSimulate parses them,
// because errors in the swipe list are prefixed with the file name, and the file may come after
// --swipes on the command line.
struct Options {
    std::string file;
    // Empty when the option was not given. An empty list, as in --swipes=, is a present value, but
    // ParseSwipes turns it into zero swipes, so both cases show the starting board.
    std::optional<std::string> swipes;
    std::optional<std::string> seed;
};

// An empty result means go on; a number is the exit status to leave with at once, 0 after the help
// text and 2 after an error. Arguments are handled from left to right, so --help wins only over
// what follows it: a bad argument before it is reported first. When an option is repeated, the
// last value stays.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--swipes") {
            // The value is the next argument, whatever it looks like, so only the end of the list
            // counts as a missing value.
            if (i + 1 >= args.size())
                return Usage("--swipes needs a list of directions (try 'mergeway-tool simulate --help')");
            options.swipes = args[++i];
        } else if (arg.rfind("--swipes=", 0) == 0) {
            // Nine is the length of "--swipes=", so "--swipes=up,left" leaves "up,left". The
            // prefix test with rfind at position 0 accepts a match only at the very start.
            options.swipes = arg.substr(9);
        } else if (arg == "--seed") {
            if (i + 1 >= args.size())
                return Usage("--seed needs a generator state (try 'mergeway-tool simulate --help')");
            options.seed = args[++i];
        } else if (arg.rfind("--seed=", 0) == 0) {
            // Seven is the length of "--seed=". The number has to change together with the prefix
            // tested above.
            options.seed = arg.substr(7);
        } else if (std::optional<std::string> error = TakeStageFile(arg, options.file)) {
            return Usage(*error + " (try 'mergeway-tool simulate --help')");
        }
    }
    // This can be checked only after the loop, since the file may stand anywhere among the
    // options.
    if (options.file.empty())
        return Usage(std::string(kNoStageFile) + " (try 'mergeway-tool simulate --help')");
    return std::nullopt;
}

}  // namespace

// Appends one number per name to swipes: 0 to 3 for up, right, down and left, or kUndo.
// "Left,undo,UP" appends 3, kUndo, 0. The result is empty on success and the error text otherwise;
// after an error, the names read before it are already in swipes, so the caller should drop the
// list.
std::optional<std::string> ParseSwipes(const std::string& list, std::vector<int>& swipes) {
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ',')) {
        // The comparison uses a lower-case copy, so the error below can quote the name as the user
        // typed it.
        std::string lower = name;
        // std::tolower is undefined for negative values other than EOF, and a plain char outside
        // ASCII may be negative, hence the unsigned char parameter.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Undo is tested apart from the table because it is no direction and has no entry in
        // Engine::kDirections.
        if (lower == "undo") {
            swipes.push_back(kUndo);
            continue;
        }
        // lower is a std::string, so each comparison with a table entry is by content and not by
        // pointer. An empty name between two commas, as in "up,,left", matches nothing and is
        // reported as an unknown direction.
        const auto* found = std::find(std::begin(kDirectionNames), std::end(kDirectionNames), lower);
        if (found == std::end(kDirectionNames))
            return "unknown direction '" + name + "' in --swipes (use up, right, down, left or undo)";
        swipes.push_back(static_cast<int>(found - std::begin(kDirectionNames)));
    }
    // std::getline yields no last empty piece: "up," gives just "up" and then ends. Without this
    // test the trailing comma would pass unnoticed.
    if (!list.empty() && list.back() == ',')
        return std::string("an empty direction at the end of --swipes");
    return std::nullopt;
}

// Plays on a simulator that has already been started and returns one report per swipe played. Each
// number must be 0 to 3 or kUndo, since any other would index past the direction tables. The
// simulator is left in its final state, from which RunSimulate takes the board.
nlohmann::ordered_json PlaySwipes(CoreMechanic::StageSimulator& simulator, const std::vector<int>& swipes) {
    // Created as an array so that a run without swipes prints [] and not null.
    Json played = Json::array();
    for (int direction : swipes) {
        // The test comes before each entry, undo included, so a winning swipe cannot be taken
        // back. With left,up,undo, where up wins, the report holds two entries. A stage won from
        // the start plays none.
        if (simulator.Won())
            break;
        Json result;
        // This has to come before the table lookups below, because kUndo is not an index into
        // them.
        if (direction == kUndo) {
            result["direction"] = "undo";
            result["undone"] = simulator.Undo();
            played.push_back(result);
            continue;
        }
        const CoreMechanic::StageSimulator::SwipeReport report =
            simulator.Swipe(Engine::kDirections[direction]);
        result["direction"] = kDirectionNames[direction];
        result["moved"] = report.moved;
        result["steps"] = report.steps;
        result["merges"] = report.merges;
        played.push_back(result);
    }
    return played;
}

namespace {

// Everything that stands on a cell must be on the board; the no-cell bosses are placed at (-1, -1).
std::optional<std::string> CheckPositions(const LevelGrid& stage) {
    // Runs before the simulator sees the stage. The size is checked first, as the range test for
    // the positions means nothing on a board without cells.
    const Engine::Vector2Int size = stage.Size();
    if (size.x < 1 || size.y < 1)
        return "size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " holds no cell";
    // A board beyond the largest stage would only cost memory (a side of 20000 is gigabytes).
    if (std::string problem = LevelGrid::SizeProblem(size); !problem.empty())
        return problem;
    const std::vector<EntityDescription>& entities = stage.Entities();
    for (size_t i = 0; i < entities.size(); ++i) {
        const EntityDescription& description = entities[i];
        // These two bosses stand on no cell, so whatever position the file gives them is accepted.
        if (description.type == EntityTypes::BossMergeTarget || description.type == EntityTypes::BossPaint)
            continue;
        const Engine::Vector2Int at = description.position;
        // Both upper bounds are exclusive: on a 4x5 board x runs from 0 to 3 and y from 0 to 4, so
        // (4, 0) is refused. The first entity off the board ends the check, and the message gives
        // its index counted from 0.
        if (at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y)
            continue;
        return "entities[" + std::to_string(i) +
               "]: " + std::string(CoreMechanic::Entities::ToString(description.type)) + " at (" +
               std::to_string(at.x) + ", " + std::to_string(at.y) + ") lies off the " +
               std::to_string(size.x) + "x" + std::to_string(size.y) + " board";
    }
    return std::nullopt;
}

}  // namespace

// Checks the arguments first, then the file, then the positions, and starts the engine last. A bad
// swipe list or seed is thus reported without opening the file. Problems with the input return 2;
// an exception while playing returns 1.
int RunSimulate(const std::vector<std::string>& args) {
    Options options;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;

    std::vector<int> swipes;
    if (options.swipes) {
        if (std::optional<std::string> error = ParseSwipes(*options.swipes, swipes))
            return Usage(options.file + ": " + *error);
    }

    // The reader gives back either an error text or a state, so the text has to be ruled out
    // before std::get takes the state.
    const auto seed = ReadSeedArgument(options.seed);
    if (const std::string* error = std::get_if<std::string>(&seed))
        return Usage(*error);
    const Engine::RandomState randomState = std::get<Engine::RandomState>(seed);

    LevelGrid stage;
    bool deriveLevelType = false;
    try {
        Json json = CoreMechanic::Map::LevelFile::ReadJson(options.file);
        // A level file holds several stages and this command has no option to choose one, so it is
        // refused before the stage reader sees it.
        if (CoreMechanic::Map::LevelJson::IsLevelObject(json))
            return Usage(options.file + ": a level file; give one stage file");
        stage = CoreMechanic::Map::LevelJson::StageFromJson(json);
        // Has to be read from the JSON, where an absent member can still be told from a stored
        // one.
        deriveLevelType = !json.contains("levelType");
    } catch (const CoreMechanic::Map::LevelFormatError& error) {
        std::string message = error.what();
        // Some of these messages already start with the file name; the prefix test keeps it from
        // being printed twice.
        if (message.rfind(options.file, 0) != 0)
            message = options.file + ": " + message;
        return Usage(message);
    } catch (const std::exception& error) {
        return Usage(options.file + ": " + error.what());
    }
    if (std::optional<std::string> error = CheckPositions(stage))
        return Usage(options.file + ": " + *error);

    // The engine log is one switch for the whole process, so its value is kept and put back before
    // each return below. A new return after this point has to do the same.
    const bool logEnabled = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    if (deriveLevelType) {
        // The kind the level editor would store; the stage itself is played as it was written.
        LevelGrid validated = stage;
        try {
            validated.Validate();
        } catch (const std::out_of_range& error) {
            Engine::Log::SetEnabled(logEnabled);
            return Usage(options.file + ": no levelType, and it cannot be derived: " + error.what());
        }
        // Only the level type is taken from the validated copy; anything else Validate changed
        // there is dropped with it.
        stage.SetLevelType(validated.LevelType());
    }
    Json output;
    try {
        CoreMechanic::StageSimulator simulator;
        simulator.Start(stage, randomState);
        Json played = PlaySwipes(simulator, swipes);
        // The snapshot has to come after PlaySwipes, or it would show the starting board. The
        // swipes are added last because ordered_json prints members in the order they were
        // inserted.
        output = CoreMechanic::BoardJson(simulator.Snapshot(), simulator.Won());
        output["swipes"] = played;
    } catch (const std::exception& error) {
        Engine::Log::SetEnabled(logEnabled);
        std::cerr << "mergeway-tool simulate: " << options.file << ": the simulation failed: " << error.what()
                  << "\n";
        return 1;
    }
    Engine::Log::SetEnabled(logEnabled);
    // Printed only once the whole run has succeeded, so a failed simulation leaves stdout empty.
    std::cout << output.dump() << "\n";
    return 0;
}

}  // namespace Tool
