// mergeway-tool solve: the fewest swipes that win a stage, found by the solver over the board kernel
// (the game's swipe rules on a compact board); with --all, every stage of the level files under a
// folder, each with its minimum and a note where the stored solution is longer or does not win.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/Difficulty.h"
#include "game/core/solver/SeededSolver.h"
#include "game/core/solver/Solver.h"

#include "StageArgument.h"

namespace Tool {

namespace {

using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::ContentCheck;
using CoreMechanic::Solver::SolveOptions;
using CoreMechanic::Solver::SolveResult;
using Json = nlohmann::ordered_json;

// ParseOptions prints this text unchanged, for check as well as solve. The ranges quoted in it
// repeat the bounds passed to ParseCount, so the two have to be changed together.
constexpr const char* kHelp =
    R"(Usage: mergeway-tool solve STAGE.json [--stage K] [--max-swipes N] [--max-states N] [--max-memory MIB]
                          [--seed STATE] [DIFFICULTY OPTIONS]
       mergeway-tool solve --all FOLDER [--max-swipes N] [--max-states N] [--max-memory MIB]
                          [--difficulty [DIFFICULTY OPTIONS]]
       mergeway-tool check FOLDER        (the same as solve --all FOLDER)

Finds the fewest swipes that win a stage, breadth-first over the game's swipe rules, under the rule
set of the stage's kind (worked out from its content, as validate does): ordinary and special
stages are won when one block is left, paint bosses when every cell is painted, sticky bosses hold
their neighbours. Merge-target stages drop blocks at random: they are solved under one generator
state (--seed, default a fresh game's), through the game's own swipe engine, which replays every
sequence from the start and is much slower (at most 20000 boards unless --max-states says more).

Input: a stage file or a level file (see mergeway-tool validate --help); --stage K picks stage K of
a level file (default 0).

Output: one JSON line on stdout:
  {"solvable":true,"minSwipes":k,"swipes":["up",...],"states":n,"ms":t,"branching":b,"merges":m}
  {"solvable":false,"maxSwipes":N,"states":n,"ms":t,"limitReached":false}
  {"solvable":false,"maxSwipes":N,"states":n,"ms":t,"limitReached":true,"limit":"states"}
states counts the distinct boards met; branching is the average number of swipes that change the
board; merges those made by the solution. limitReached is true when the search stopped before it
could tell: limit says whether at --max-states (states is then exactly N) or at --max-memory.

Stages the board kernel holds (all but merge-target stages) also get how hard they play (with --all
and check only when --difficulty is given: it explores every stage's whole space, minutes for the
shipped content where the solve alone takes about a second):
  "reachable":n,"reachableComplete":true,"deadShare":d,"optimalFirstMoves":k,
  "randomWin":w,"randomSeed":s,"randomPlayers":p,"randomSwipes":r
reachable is the number of distinct boards reachable from the start (a won board ends the stage);
reachableComplete is false when there were more than --explore-states, and the measures are then
over the boards explored. deadShare is the share of them from which no win can be reached: how
easily the stage is lost for good (0: every mistake can be mended). optimalFirstMoves counts the
first swipes that start a shortest win: 1 of 4 asks for the one right idea, 0 when nothing wins.
randomWin is the share of p players, each swiping at random (one of the swipes that change the board,
picked uniformly; the choices drawn from seed s), that win within r swipes: a stage a random player
often wins is an easy one whatever its fewest swipes.

--all FOLDER walks every level file (a JSON object with "stages") under FOLDER at any depth and
prints one line per stage:
  {"file":F,"stage":i,"solvable":true,"minSwipes":k,"stored":s,"storedWins":true,"states":n,"ms":t}
(an unsolved stage has "limitReached", and "limit" when it is true, as above)
stored is the length of the stage's reference solution ("solution"), absent when it has none;
merge-target stages add "seeded":true.
A stage that is not solved says why: {"file":F,"stage":i,"skipped":"..."}. Stages whose stored
solution is longer than the minimum, or does not win, also get a line on stderr. A last line
{"stages":n,"solved":n,"skipped":n,"longer":n,"failed":n,"ms":t} sums up.

Options:
  --max-swipes N   longest solution looked for (default 30)
  --max-states N   give up after N distinct boards (default 4000000, at most 100000000)
  --max-memory MIB give up before the search's tables (boards seen, the boards of two swipe counts,
                   the way back) would take more than MIB mebibytes (default 2048, 1 to 1048576);
                   a board of 40 pieces costs up to about 400 bytes while it waits
  --difficulty        with --all and check: measure how hard every stage plays (above)
  --explore-states N  the most boards explored for the difficulty measures (default 200000)
  --random-players N  random players (default 1000, 0 to 1000000)
  --random-swipes N   swipes each random player may make (default 60, 1 to 100000)
  --random-seed S     the seed of the random players' choices (default 1)
  --seed STATE     merge-target stages: the engine's generator state before the first swipe, as
                   the JSON object {"s0":..,"s1":..,"s2":..,"s3":..} (default: a fresh game's, as
                   mergeway-tool simulate uses); --all always uses a fresh game's

Exit status: 0 solved (with --all: every stage solved or skipped, and every stored solution wins);
1 no solution within the limits (with --all: a stage without one, or a stored solution that does
not win); 2 bad usage, an unreadable or malformed file, a bad --seed, or a board the solver does not
hold.
)";

// Prints to stderr, so stdout carries JSON lines only, and returns the status for bad input, so
// callers can report and leave in one statement.
int Usage(const std::string& message) {
    std::cerr << "mergeway-tool solve: " << message << "\n";
    return 2;
}

// One set of options for both modes. SolveOne reads stage, maxStatesGiven and seed, which SolveAll
// ignores; SolveAll reads measureAll, which SolveOne ignores because it measures each stage the
// kernel holds. The search limits in solve and the settings in difficulty serve both.
struct Options {
    std::string target;
    bool all = false;
    size_t stage = 0;
    SolveOptions solve;
    CoreMechanic::Solver::DifficultyOptions difficulty;
    bool measureAll = false;  // --all: measure every stage's difficulty too
    // Tells a limit the user typed from the default one. SolveOne needs the difference, because a
    // merge-target stage replaces the default with a much smaller limit but must respect a typed
    // one.
    bool maxStatesGiven = false;
    // Empty means a fresh game's state, which SolveOne fills in.
    std::optional<Engine::RandomState> seed;
};

// Accepts a whole decimal number from low to high, both included, and gives nothing for anything
// else. std::from_chars skips no spaces and takes no plus sign, and it reports a number too large
// for int64_t as an error instead of wrapping.
std::optional<int64_t> ParseCount(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: in "12x" parsing succeeds with 12 but stops before the
    // x, so the value is rejected.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// An empty result means go on; a number is the exit status, 0 after the help text and 2 after an
// error. Options are taken from left to right and a repeated one overwrites the earlier value.
// RunCheck calls this with all already set, so the loop only adds to the options it is given.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--all") {
            options.all = true;
        } else if (arg == "--difficulty") {
            options.measureAll = true;
        } else if (arg == "--seed") {
            if (i + 1 >= args.size())
                return Usage("--seed needs a generator state (try 'mergeway-tool solve --help')");
            // Parsed right here, unlike the file, so a malformed state is reported before anything
            // is read. The index has already moved on to the value, which is why the error below
            // quotes args[i].
            options.seed = Engine::RandomState::FromJson(args[++i]);
            if (!options.seed)
                return Usage("--seed '" + args[i] +
                             "' is not a generator state {\"s0\":..,\"s1\":..,\"s2\":..,\"s3\":..}");
        } else if (arg == "--explore-states" || arg == "--random-players" || arg == "--random-swipes" ||
                   arg == "--random-seed") {
            if (i + 1 >= args.size())
                return Usage(arg + " needs a number (try 'mergeway-tool solve --help')");
            // Moving the index on leaves arg referring to the option's name, which the choices and
            // messages below still need.
            const std::string& text = args[++i];
            // Each option has its own range, and the last branch is --random-seed. Seeds are read
            // as a signed number starting at 0, so the upper half of the uint64_t range cannot be
            // given. The bounds for players and swipes also keep the casts to int32_t below from
            // losing digits.
            const auto value = arg == "--explore-states"   ? ParseCount(text, 1, 100'000'000)
                               : arg == "--random-players" ? ParseCount(text, 0, 1'000'000)
                               : arg == "--random-swipes"  ? ParseCount(text, 1, 100'000)
                                                           : ParseCount(text, 0, INT64_MAX);
            if (!value)
                return Usage("'" + text + "' is not a valid number for " + arg);
            if (arg == "--explore-states")
                options.difficulty.maxStates = *value;
            else if (arg == "--random-players")
                options.difficulty.randomPlayers = static_cast<int32_t>(*value);
            else if (arg == "--random-swipes")
                options.difficulty.randomSwipes = static_cast<int32_t>(*value);
            else
                options.difficulty.randomSeed = static_cast<uint64_t>(*value);
        } else if (arg == "--stage" || arg == "--max-swipes" || arg == "--max-states" ||
                   arg == "--max-memory") {
            if (i + 1 >= args.size())
                return Usage(arg + " needs a number (try 'mergeway-tool solve --help')");
            const std::string& text = args[++i];
            // The last branch is --max-states. The upper bound for --max-memory is 1 << 20
            // mebibytes, which is 2 to the power 40 once converted to bytes and so fits easily in
            // 64 bits.
            const auto value = arg == "--stage"        ? ParseCount(text, 0, 1'000'000)
                               : arg == "--max-swipes" ? ParseCount(text, 1, 1000)
                               : arg == "--max-memory" ? ParseCount(text, 1, 1 << 20)
                                                       : ParseCount(text, 1, 100'000'000);
            if (!value)
                return Usage("'" + text + "' is not a valid number for " + arg);
            if (arg == "--stage")
                options.stage = static_cast<size_t>(*value);
            else if (arg == "--max-swipes")
                options.solve.maxSwipes = static_cast<int32_t>(*value);
            else if (arg == "--max-memory")
                options.solve.maxMemory = *value << 20;
            else {
                // Value and flag belong together: without the flag, SolveOne would take the typed
                // limit for the default and replace it on merge-target stages.
                options.solve.maxStates = *value;
                options.maxStatesGiven = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + arg + "' (try 'mergeway-tool solve --help')");
        } else if (!options.target.empty()) {
            return Usage("one file or folder at a time (try 'mergeway-tool solve --help')");
        } else {
            options.target = arg;
        }
    }
    // Checked after the loop because --all may follow the other arguments, and it decides whether
    // the message asks for a folder or a stage file.
    if (options.target.empty())
        return Usage(std::string("no ") + (options.all ? "folder" : "stage file") +
                     " given (try 'mergeway-tool solve --help')");
    return std::nullopt;
}

// Turns direction numbers into the names used in the output. An empty solution gives [] and not
// null, because the value is created as an array.
Json SwipeNames(const std::vector<int>& swipes) {
    Json names = Json::array();
    for (int direction : swipes)
        names.push_back(CoreMechanic::Solver::DirectionOption(direction));
    return names;
}

// Elapsed time since the given point, with fractions. The steady clock is not moved by changes to
// the system time, so the result cannot come out negative.
double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Keeps two decimals by adding a half and cutting off the rest: 2.718 becomes 271.8, then 272.3,
// then 272, and prints as 2.72. The cut goes towards zero, so this rounds correctly only for
// values that are not negative, such as times and averages.
double Rounded(double value) {
    return static_cast<double>(static_cast<int64_t>(value * 100 + 0.5)) / 100;
}

// The same method with four decimals, for shares between 0 and 1: 0.66666 becomes 6667.1, is cut
// to 6667 and gives 0.6667. A share below 0.00005 prints as 0, so a printed 0 does not prove that
// there was no case at all.
double Share(double value) {
    return static_cast<double>(static_cast<int64_t>(value * 10000 + 0.5)) / 10000;
}

// Shared by the single-stage output and the lines of --all, so both use the same member names. The
// members appear in the order they are set here. The seed, player and swipe counts are written
// next to randomWin because its value depends on them.
void AddDifficulty(Json& line, const CoreMechanic::Solver::Difficulty& difficulty) {
    line["reachable"] = difficulty.reachable;
    line["reachableComplete"] = difficulty.complete;
    line["deadShare"] = Share(difficulty.deadShare);
    line["optimalFirstMoves"] = difficulty.optimalFirstMoves;
    line["randomWin"] = Share(difficulty.randomWin);
    line["randomSeed"] = difficulty.randomSeed;
    line["randomPlayers"] = difficulty.randomPlayers;
    line["randomSwipes"] = difficulty.randomSwipes;
}

// limitReached, and when it is true the limit that stopped the search.
void AddLimit(Json& line, const SolveResult& result) {
    // Callers add this only for a stage without a solution. False means the search ended without
    // running into the state or memory limit, so the answer holds for the given number of swipes;
    // true leaves it open whether the stage can be won.
    line["limitReached"] = result.limitReached;
    if (result.limitReached)
        line["limit"] = result.memoryLimitReached ? "memory" : "states";
}

// Reads the stage, picks the solver that suits its level type and prints one JSON line. Returns 0
// when solved, 1 when no solution was found or the search failed, and 2 when the input cannot be
// used.
int SolveOne(const Options& options) {
    auto read = ReadStageArgument(options.target, options.stage);
    if (const std::string* error = std::get_if<std::string>(&read))
        return Usage(*error);
    // read is not const, so the stage can be moved out of the variant instead of copied. The error
    // case has to be ruled out first, as std::get throws when the variant holds the other type.
    const LevelGrid stage = std::get<LevelGrid>(std::move(read));

    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    std::optional<CoreMechanic::Solver::Difficulty> difficulty;
    // RulesFor gives nothing for a level type the board kernel has no rules for. Those stages take
    // the slower path through the game's engine with a fixed generator state. This one flag also
    // decides whether the output is marked as seeded.
    const bool seeded = !CoreMechanic::Solver::RulesFor(stage.LevelType());
    try {
        if (seeded) {
            // A copy, because the options are const here and only the state limit may differ. The
            // swipe limit stays the same, so the maxSwipes printed below is the one the search
            // used.
            SolveOptions solve = options.solve;
            if (!options.maxStatesGiven)
                solve.maxStates = ContentCheck::kSeededStates;
            result = CoreMechanic::Solver::SeededSolver::Solve(
                stage, options.seed.value_or(CoreMechanic::StageSimulator::DefaultRandomState()), solve);
        } else {
            // The kernel is built once and used for both the search and the difficulty measures.
            // Its constructor is inside the try block, so a board it rejects with an exception
            // ends in one of the handlers below.
            const CoreMechanic::Solver::BoardKernel kernel(stage);
            result = CoreMechanic::Solver::Solver::Solve(kernel, options.solve);
            difficulty = CoreMechanic::Solver::MeasureDifficulty(kernel, options.difficulty);
        }
    } catch (const std::invalid_argument& error) {
        return Usage(options.target + ": " + error.what());
    } catch (const std::exception& error) {
        std::cerr << "mergeway-tool solve: " << options.target << ": the search failed: " << error.what()
                  << "\n";
        return 1;
    }
    Json output;
    output["solvable"] = result.solvable;
    // A solved stage reports its swipes, an unsolved one the limit that was tried, so a reader
    // should look at solvable before expecting either member.
    if (result.solvable) {
        output["minSwipes"] = result.swipes.size();
        output["swipes"] = SwipeNames(result.swipes);
    } else {
        output["maxSwipes"] = options.solve.maxSwipes;
    }
    output["states"] = result.states;
    // The clock is read here, after the try block. For stages on the board kernel the time
    // therefore includes the difficulty measures, not just the search.
    output["ms"] = Rounded(Milliseconds(started));
    if (result.solvable) {
        output["branching"] = Rounded(result.branching);
        output["merges"] = result.merges;
    } else {
        AddLimit(output, result);
    }
    // Empty for seeded stages, which have no kernel to explore, so their line carries none of
    // these members.
    if (difficulty)
        AddDifficulty(output, *difficulty);
    if (seeded)
        output["seeded"] = true;
    std::cout << output.dump() << "\n";
    return result.solvable ? 0 : 1;
}

// Checks the level files one after another, printing a line per stage and a summary at the end.
// Stdout holds JSON only; the remarks on unsolved stages and on stored solutions go to stderr. A
// folder without level files gives a summary of zeros and status 0.
int SolveAll(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::filesystem::path> files;
    try {
        std::error_code error;
        // The overload with an error code does not throw, so a missing or unreadable path is
        // simply not a folder and gets the short message.
        if (!std::filesystem::is_directory(options.target, error))
            return Usage(options.target + ": not a folder");
        files = ContentCheck::LevelFilesUnder(options.target);
    } catch (const std::exception& error) {
        return Usage(error.what());
    }
    // failed counts findings and not stages, so the numbers need not add up. With 10 stages, one
    // skipped and nine solved, a stored solution that does not win still makes failed 1 beside
    // solved 9.
    int stages = 0, solved = 0, skipped = 0, longer = 0, failed = 0;
    for (const std::filesystem::path& file : files) {
        std::vector<CoreMechanic::Solver::StageCheck> checks;
        try {
            // The difficulty settings are passed only when --difficulty was given, since exploring
            // the whole space of each stage takes far longer than solving it.
            checks = ContentCheck::CheckFile(file, options.solve,
                                             options.measureAll ? &options.difficulty : nullptr);
        } catch (const std::exception& error) {
            // A file that cannot be checked ends the whole run with status 2. The lines of earlier
            // files are already printed, but no summary follows, so its absence shows that the run
            // was cut short.
            return Usage(error.what());
        }
        for (const auto& check : checks) {
            ++stages;
            Json line;
            line["file"] = file.string();
            line["stage"] = check.stage;
            // A skipped stage has no result worth reading, so its line ends here. It counts
            // neither as solved nor as failed and leaves the exit status alone.
            if (check.skipped) {
                ++skipped;
                line["skipped"] = *check.skipped;
                std::cout << line.dump() << "\n";
                continue;
            }
            const std::string where = file.string() + ": stage " + std::to_string(check.stage) + ": ";
            line["solvable"] = check.result.solvable;
            if (check.result.solvable) {
                ++solved;
                line["minSwipes"] = check.result.swipes.size();
            } else {
                ++failed;
                AddLimit(line, check.result);
                std::cerr << where << "no solution within " << options.solve.maxSwipes << " swipes\n";
            }
            // Looked at whether or not the search succeeded: a stored solution can fail to win on
            // a stage that can be solved.
            if (check.stored) {
                line["stored"] = check.stored->size();
                line["storedWins"] = check.storedWins;
                if (!check.storedWins) {
                    ++failed;
                    std::cerr << where << "the stored solution does not win\n";
                } else if (check.result.solvable && check.stored->size() > check.result.swipes.size()) {
                    ++longer;
                    std::cerr << where << "the stored solution takes " << check.stored->size()
                              << " swipes, the minimum is " << check.result.swipes.size() << "\n";
                }
            }
            line["states"] = check.result.states;
            if (check.difficulty)
                AddDifficulty(line, *check.difficulty);
            if (check.seeded)
                line["seeded"] = true;
            // Measured by the check of this one stage, while the ms of the summary covers the
            // whole run, including the search for files.
            line["ms"] = Rounded(check.milliseconds);
            std::cout << line.dump() << "\n";
        }
    }
    Json summary;
    summary["stages"] = stages;
    summary["solved"] = solved;
    summary["skipped"] = skipped;
    summary["longer"] = longer;
    summary["failed"] = failed;
    summary["ms"] = Rounded(Milliseconds(started));
    std::cout << summary.dump() << "\n";
    // Skipped stages and longer stored solutions still give 0; only what was counted as failed
    // gives 1.
    return failed > 0 ? 1 : 0;
}

// Shared by both commands. The engine log is silenced around the work and then set back to its
// earlier value. Both modes hand their outcome back as a number, so the setting is restored in one
// place, whichever status they return.
int Run(Options& options) {
    const bool logEnabled = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    const int status = options.all ? SolveAll(options) : SolveOne(options);
    Engine::Log::SetEnabled(logEnabled);
    return status;
}

}  // namespace

// Handles one stage, or a folder when --all is among the arguments.
int RunSolve(const std::vector<std::string>& args) {
    Options options;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;
    return Run(options);
}

int RunCheck(const std::vector<std::string>& args) {
    Options options;
    // Set before parsing, so a missing target is reported as a missing folder. The other options
    // of solve are still read, and giving --all again changes nothing.
    options.all = true;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;
    return Run(options);
}

}  // namespace Tool
