// mergeway-tool hint: the game's hint for a board: plays the stage's swipes (and undos) through the
// game's simulator, then asks the same search the game's hint button asks.

#include <exception>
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
#include "game/core/solver/HintSearch.h"
#include "game/core/solver/Solver.h"

#include "StageArgument.h"
#include "SwipeList.h"

namespace Tool {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kHelp =
    R"(Usage: mergeway-tool hint STAGE.json [--stage K] [--swipes DIRECTION[,DIRECTION...]] [--seed STATE]

Prints the hint the game shows on a board: the first swipe of a shortest win, searched over the
stage's own rule set from the board reached by playing --swipes (up, right, down, left or undo, as
mergeway-tool simulate reads them) from the stage's start under the generator state --seed (the
JSON {"s0":..,"s1":..,"s2":..,"s3":..}; default: the state a fresh game starts from). Merge-target
stages are searched under the generator state the board is reached with. The search has the game's
budget; past it the answer is "no hint".

Input: a stage file, or a level file with --stage K (default 0).

Output: one JSON line:
  {"direction":"up","swipesToWin":k}           a win is k swipes away, this swipe first
  {"direction":null,"reason":"..."}             no win can be reached, the search went over its
                                                budget, or the board is beyond the solver

Exit status: 0 an answer was printed; 1 the engine failed while playing; 2 bad usage or input.
)";

// Prints the reason and yields status 2. The pointer to --help is left to the callers, which add
// it to mistakes in the arguments and omit it for bad swipes, seeds or files.
int Usage(const std::string& message) {
    std::cerr << "mergeway-tool hint: " << message << "\n";
    return 2;
}

// Holds the arguments mostly as typed. Only the stage index is converted while parsing; the swipes
// and the seed are checked later by RunHint.
struct Options {
    std::string file;
    size_t stage = 0;
    std::string swipes;
    // Stays empty without --seed, which lets ReadSeedArgument tell a missing option from an empty
    // value.
    std::optional<std::string> seed;
};

// An empty result means go on; a value is the exit status to stop with, 0 after the help text and
// 2 after a mistake. Arguments before the stopping one have already been stored in options.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // The next argument is taken as the value whatever it looks like: `--swipes --seed` makes
        // "--seed" the swipe text.
        if (arg == "--stage" || arg == "--swipes" || arg == "--seed") {
            if (i + 1 >= args.size())
                return Usage(arg + " needs a value (try 'mergeway-tool hint --help')");
            const std::string& value = args[++i];
            if (arg == "--swipes") {
                options.swipes = value;
            } else if (arg == "--seed") {
                options.seed = value;
            } else {
                try {
                    // std::stoll stops quietly at the first character that is not part of the
                    // number, so the count it used is compared with the length: "3x" uses 1 of 2
                    // characters and is refused. "-1" is refused by its sign, before the cast
                    // could turn it into a huge index. Text without a number, or one out of range,
                    // throws and reaches the same message.
                    size_t used = 0;
                    const long long stage = std::stoll(value, &used);
                    if (used != value.size() || stage < 0)
                        throw std::invalid_argument(value);
                    options.stage = static_cast<size_t>(stage);
                } catch (const std::exception&) {
                    return Usage("--stage '" + value + "' is not a stage index");
                }
            }
        } else if (std::optional<std::string> error = TakeStageFile(arg, options.file)) {
            // What is not an option is offered as the stage file, and a returned text is the
            // reason it was refused.
            return Usage(*error + " (try 'mergeway-tool hint --help')");
        }
    }
    // Tested after the loop because the file may stand anywhere among the options.
    if (options.file.empty())
        return Usage(std::string(kNoStageFile) + " (try 'mergeway-tool hint --help')");
    return std::nullopt;
}

}  // namespace

// Checks swipes, seed and stage file, in that order, before the simulator starts. Bad input
// therefore ends with 2, and an exception during play or search with 1.
int RunHint(const std::vector<std::string>& args) {
    Options options;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;
    std::vector<int> swipes;
    if (std::optional<std::string> error = ParseSwipes(options.swipes, swipes))
        return Usage(options.file + ": " + *error);
    // The variant holds either the state or an error text, so the text has to be ruled out before
    // the state is taken below.
    const auto seed = ReadSeedArgument(options.seed);
    if (const std::string* error = std::get_if<std::string>(&seed))
        return Usage(*error);
    const Engine::RandomState randomState = std::get<Engine::RandomState>(seed);
    auto read = ReadStageArgument(options.file, options.stage);
    if (const std::string* error = std::get_if<std::string>(&read))
        return Usage(*error);
    // Moving from the variant lets the grid be taken over instead of copied; `read` is not used
    // after this.
    const CoreMechanic::Map::LevelGrid stage = std::get<CoreMechanic::Map::LevelGrid>(std::move(read));

    // The log is muted for the play and the search, and the earlier setting is put back on both
    // ways out. A new return added in between has to restore it too.
    const bool logEnabled = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    Json output;
    try {
        CoreMechanic::StageSimulator simulator;
        // The swipes are played from the board and generator state set here, so Start comes before
        // PlaySwipes.
        simulator.Start(stage, randomState);
        PlaySwipes(simulator, swipes);
        // A board already won is answered without a search, since there is no swipe left to
        // suggest.
        if (simulator.Won()) {
            output["direction"] = nullptr;
            output["reason"] = "the stage is won already";
        } else {
            // The search starts from the board as the swipes left it, not from the stage's start.
            // It runs inside the try, so its exceptions also give status 1.
            const CoreMechanic::Solver::HintAnswer answer =
                CoreMechanic::Solver::HintSearch::Run(simulator.Snapshot());
            // Every outcome other than Found becomes a null direction with the search's own
            // reason, and still exits with 0, because "no hint" is an answer.
            if (answer.outcome == CoreMechanic::Solver::HintAnswer::Outcome::Found) {
                output["direction"] = CoreMechanic::Solver::DirectionOption(answer.direction);
                output["swipesToWin"] = answer.swipesToWin;
            } else {
                output["direction"] = nullptr;
                output["reason"] = answer.reason;
            }
        }
    } catch (const std::exception& error) {
        Engine::Log::SetEnabled(logEnabled);
        std::cerr << "mergeway-tool hint: " << options.file << ": the engine failed: " << error.what()
                  << "\n";
        return 1;
    }
    Engine::Log::SetEnabled(logEnabled);
    // Printed only once everything has succeeded, so a failed run leaves stdout empty.
    std::cout << output.dump() << "\n";
    return 0;
}

}  // namespace Tool
