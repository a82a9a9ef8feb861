// mergeway-tool generate: random stages from a seed, each proven by the solver, kept when their fewest
// swipes lie in a range and no kept stage (nor a rotation or mirror image of one) has the same content,
// written as level files with their solution, measures and derived values.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelTypeExtensions.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/Generator.h"

namespace Tool {

namespace {

namespace fs = std::filesystem;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Solver::GeneratedStage;
using CoreMechanic::Solver::GenerateOptions;
using Json = nlohmann::ordered_json;

constexpr const char* kHelp =
    R"(Usage: mergeway-tool generate --count N --size WxH --out FOLDER [--kinds KIND,...]
         [--min-swipes A] [--max-swipes B] [--blocks MIN-MAX] [--max-value V] [--stages K]
         [--max-states N] [--seed S] [--prefix NAME] [--avoid FOLDER]

Draws random boards from the seed, solves each with the solver and keeps it when its fewest swipes
lie in [A, B] (default 1 to 8) and no stage kept before, nor any rotation or mirror image of one,
has the same content (the validation hash of the sorted entities). The same options and seed always
give the same levels.

  --count N        levels to write
  --size WxH       board size, 2x2 to 11x11
  --kinds LIST     kinds placed beside the blocks (default Wall): Wall, Magnet, MovingWall, Lock
                   (with as many keys), Key, MathGate, BossSticky, BossPaint (a paint boss: one to
                   three blocks whose values are their paint), BossMergeTarget (the target is the
                   value the blocks merge into, or one more; solved under a fresh game's generator
                   state through the game's engine, so slowly and only short searches)
  --blocks MIN-MAX blocks per board (default 2-5); their values always merge into one block
  --max-value V    the largest value the merging may start from (default: as the count needs, plus
                   up to two)
  --stages K       stages per level (default 1), ordered by their fewest swipes
  --max-states N   a board whose search meets more than N boards is dropped (default 200000)
  --seed S         32-bit seed (default 1)
  --prefix NAME    file names NAME_0001.json, ... (default Generated)
  --avoid FOLDER   no stage with the content of a stage in the level files under FOLDER (may be
                   given more than once)

Each level file gets the level's members (hashCode = its first stage's hash code, levelType,
useInRandom true, difficulty from the fewest swipes: up to 4 Easy, up to 8 Medium, else Hard) and
per stage: size, entities, difficulty, "solution" (the solver's swipes), "metrics" ({"minSwipes",
"branching", "merges", "states"}) and the derived members, as validate --write stores them. An
existing file is never overwritten.

Output: one JSON line per stage written,
  {"file":F,"stage":i,"hashCode":h,"minSwipes":k,"branching":b,"merges":m,"states":n}
and a last line {"levels":n,"attempts":a,"ms":t}.

Exit status: 0 all levels written; 1 fewer boards passed than asked for (those found are written);
2 bad usage, an unreadable --avoid folder, or a file that exists already or cannot be written.
)";

// Also used for failures after parsing, such as a file that exists already, so everything that
// ends with status 2 is reported in the same form.
int Usage(const std::string& message) {
    std::cerr << "mergeway-tool generate: " << message << "\n";
    return 2;
}

// Reads the whole text as one decimal number within low and high, both included. Empty text, a
// leading plus sign or space, and a number too large for 64 bits all give no value.
std::optional<int64_t> Number(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects trailing characters: for "12x" the parser
    // stops at the x and reports no error by itself.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// "AxB" or "A-B" into two numbers.
std::optional<std::pair<int64_t, int64_t>> Pair(const std::string& text, char separator, int64_t low,
                                                int64_t high) {
    // Splits at the first separator, and both halves must pass Number with the same limits. "2-5"
    // gives 2 and 5, while "-1-3" fails because its first half is empty.
    const size_t at = text.find(separator);
    if (at == std::string::npos)
        return std::nullopt;
    const auto first = Number(text.substr(0, at), low, high);
    const auto second = Number(text.substr(at + 1), low, high);
    if (!first || !second)
        return std::nullopt;
    return std::make_pair(*first, *second);
}

// Holds what the command itself needs beside the generator's own options: the number of levels,
// how stages are grouped into levels, and where files go.
struct Options {
    GenerateOptions generate;
    // 0 stands for an option not given. That is unambiguous because --count accepts nothing below
    // 1.
    int64_t count = 0;
    int32_t stages = 1;
    std::string out;
    std::string prefix = "Generated";
    std::vector<std::string> avoid;
    // Needed because the size in the generator's options does not show whether it came from the
    // command line.
    bool sizeGiven = false;
};

// Returns no value when the run should go on, and otherwise the exit status to stop with. The
// optional is needed because 0 is a real result here, the one after --help.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // A two-dash option is the only thing accepted at this point, and each one takes a value.
        // A value is consumed together with its option below, so it may itself begin with dashes,
        // as in a negative seed.
        if (arg.rfind("--", 0) != 0)
            return Usage("unexpected argument '" + arg + "' (try 'mergeway-tool generate --help')");
        if (i + 1 >= args.size())
            return Usage(arg + " needs a value (try 'mergeway-tool generate --help')");
        const std::string& value = args[++i];
        // Captures value and arg by reference, which is fine because it is called only within this
        // pass of the loop.
        const auto bad = [&] { return Usage("'" + value + "' is not a valid value for " + arg); };
        if (arg == "--count") {
            const auto n = Number(value, 1, 100'000);
            if (!n)
                return bad();
            options.count = *n;
        } else if (arg == "--size") {
            // Each side is checked first, then the product, since the solver's state has a limit
            // on cells as well as on the side. Both factors are small by then, so the product
            // cannot overflow.
            const auto size = Pair(value, 'x', 2, CoreMechanic::Solver::BoardKernel::kMaxSide);
            if (!size || (*size).first * (*size).second > CoreMechanic::Solver::KernelState::kMaxCells)
                return bad();
            options.generate.size = {static_cast<int32_t>(size->first), static_cast<int32_t>(size->second)};
            options.sizeGiven = true;
        } else if (arg == "--kinds") {
            // A given list replaces the default kinds instead of adding to them, and a second
            // --kinds replaces the first. An empty value leaves no kinds beside the blocks.
            options.generate.kinds.clear();
            std::stringstream list(value);
            // A comma at the very end is accepted, because getline yields no empty last piece:
            // "Wall," is read as just Wall.
            for (std::string name; std::getline(list, name, ',');) {
                // Block is refused although it is a known kind, since the number of blocks is set
                // by --blocks. None and BossSleepy are known names too, so they must be excluded
                // by hand.
                const auto kind = CoreMechanic::Entities::EntityTypesFromString(name);
                if (!kind || *kind == EntityTypes::None || *kind == EntityTypes::Block ||
                    *kind == EntityTypes::BossSleepy)
                    return Usage("--kinds: '" + name +
                                 "' is not one of Wall, Magnet, MovingWall, Lock, Key, MathGate, "
                                 "BossSticky, BossPaint, BossMergeTarget");
                options.generate.kinds.push_back(*kind);
            }
        } else if (arg == "--min-swipes" || arg == "--max-swipes") {
            // Each bound is checked on its own here. Their relation can be judged only after the
            // loop, as the two options may come in either order.
            const auto n = Number(value, 1, 1000);
            if (!n)
                return bad();
            (arg == "--min-swipes" ? options.generate.minSwipes : options.generate.maxSwipes) =
                static_cast<int32_t>(*n);
        } else if (arg == "--blocks") {
            // A single number is not accepted: exactly three blocks is written as 3-3.
            const auto range = Pair(value, '-', 1, 30);
            if (!range || range->first > range->second)
                return bad();
            options.generate.minBlocks = static_cast<int32_t>(range->first);
            options.generate.maxBlocks = static_cast<int32_t>(range->second);
        } else if (arg == "--max-value") {
            const auto n = Number(value, 1, 30);
            if (!n)
                return bad();
            options.generate.maxValue = static_cast<int32_t>(*n);
        } else if (arg == "--stages") {
            const auto n = Number(value, 1, 10);
            if (!n)
                return bad();
            options.stages = static_cast<int32_t>(*n);
        } else if (arg == "--max-states") {
            const auto n = Number(value, 1, 100'000'000);
            if (!n)
                return bad();
            options.generate.maxStates = *n;
        } else if (arg == "--seed") {
            // The limits are those of int32_t, so the cast below keeps the value unchanged,
            // negative seeds included.
            const auto n = Number(value, INT32_MIN, INT32_MAX);
            if (!n)
                return bad();
            options.generate.seed = static_cast<int32_t>(*n);
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--prefix") {
            // The prefix becomes the start of a file name inside the output folder. Refusing
            // separators and a leading dot keeps it from naming another folder or a hidden file.
            if (value.empty() || value.find_first_of("/\\") != std::string::npos || value[0] == '.')
                return Usage("--prefix must be a plain file-name part");
            options.prefix = value;
        } else if (arg == "--avoid") {
            options.avoid.push_back(value);
        } else {
            return Usage("unknown option '" + arg + "' (try 'mergeway-tool generate --help')");
        }
    }
    if (options.count == 0)
        return Usage("--count is required (try 'mergeway-tool generate --help')");
    if (!options.sizeGiven)
        return Usage("--size is required (try 'mergeway-tool generate --help')");
    if (options.out.empty())
        return Usage("--out is required (try 'mergeway-tool generate --help')");
    // Compares the values in effect, defaults included. With the default maximum of 8,
    // --min-swipes 10 alone is rejected until --max-swipes is raised too.
    if (options.generate.maxSwipes < options.generate.minSwipes)
        return Usage("--min-swipes is larger than --max-swipes");
    return std::nullopt;
}

// Rates single stages and whole levels alike, so the two use the same limits: 4 swipes are Easy, 5
// Medium, 8 still Medium and 9 Hard.
const char* DifficultyFor(size_t swipes) {
    return swipes <= 4 ? "Easy" : swipes <= 8 ? "Medium" : "Hard";
}

double Rounded(double value) {
    return static_cast<double>(static_cast<int64_t>(value * 100 + 0.5)) / 100;
}

// Builds one entry of a level's stages array. The JSON type keeps members in the order they are
// added, so the order of these statements is the order in the file.
Json StageJson(const GeneratedStage& made) {
    const CoreMechanic::Map::LevelGrid& stage = made.stage;
    Json json = Json::object();
    json["size"] = CoreMechanic::Map::LevelJson::VectorToJson(stage.Size());
    json["entities"] = CoreMechanic::Map::LevelJson::EntitiesToJson(stage.Entities());
    json["difficulty"] = DifficultyFor(made.result.swipes.size());
    Json solution = Json::array();
    // The solver gives direction numbers, but the file stores their names.
    for (int direction : made.result.swipes)
        solution.push_back(CoreMechanic::Solver::DirectionName(direction));
    json["solution"] = std::move(solution);
    json["metrics"] = {{"minSwipes", made.result.swipes.size()},
                       {"branching", Rounded(made.result.branching)},
                       {"merges", made.result.merges},
                       {"states", made.result.states}};
    // Comes after the members above, so the derived values are written into an object that already
    // holds the stage's own data.
    CoreMechanic::Map::LevelJson::WriteDerived(stage, json);
    return json;
}

// Needs at least one stage, since it reads the front one without a check. Generate calls it only
// with a full set, already in its final order.
Json LevelJsonOf(const std::vector<GeneratedStage>& stages) {
    size_t longest = 0;
    // Starts from the first stage's type, but a later stage that is not Default replaces it. A
    // level with one Default and one BossPaint stage is therefore stored as BossPaint. Among
    // several such stages the last one decides.
    std::string kind(CoreMechanic::Map::LevelTypeExtensions::ToString(stages.front().stage.LevelType()));
    for (const GeneratedStage& made : stages) {
        longest = std::max(longest, made.result.swipes.size());
        if (made.stage.LevelType() != CoreMechanic::Map::LevelType::Default)
            kind = std::string(CoreMechanic::Map::LevelTypeExtensions::ToString(made.stage.LevelType()));
    }
    Json json = Json::object();
    // Taken from the front stage, so the order set up in Generate also decides the level's
    // identity.
    json["hashCode"] = stages.front().stage.HashCode();
    json["levelType"] = kind;
    json["useInRandom"] = true;
    // The hardest stage sets the level's rating: stages of 3 and 9 swipes are Easy and Hard by
    // themselves, and the level is Hard.
    json["difficulty"] = DifficultyFor(longest);
    json["stages"] = Json::array();
    for (const GeneratedStage& made : stages)
        json["stages"].push_back(StageJson(made));
    return json;
}

// Feeds the generator the content to avoid, then draws, orders and writes one level at a time.
// Levels already on disk stay there when a later step fails.
int Generate(Options& options) {
    const auto started = std::chrono::steady_clock::now();
    CoreMechanic::Solver::Generator generator(options.generate);
    // Has to finish before the first call of Next, because a stage once handed out is not compared
    // again. It also runs before the output folder is created, so a bad --avoid folder leaves
    // nothing behind.
    for (const std::string& folder : options.avoid) {
        try {
            for (const fs::path& file : CoreMechanic::Solver::ContentCheck::LevelFilesUnder(folder)) {
                const auto level = CoreMechanic::Map::LevelFile::Load(file);
                for (const auto& stage : level->Grids())
                    generator.Avoid(stage);
            }
        } catch (const std::exception& error) {
            return Usage("--avoid " + folder + ": " + error.what());
        }
    }
    std::error_code error;
    // A folder that exists already is not an error. Missing parents are created as well.
    fs::create_directories(options.out, error);
    if (error)
        return Usage(options.out + ": " + error.message());

    int64_t written = 0;
    bool exhausted = false;
    // Ends when enough levels are written or when the generator gives up, whichever comes first.
    while (written < options.count && !exhausted) {
        std::vector<GeneratedStage> stages;
        while (static_cast<int32_t>(stages.size()) < options.stages) {
            std::optional<GeneratedStage> made = generator.Next();
            if (!made) {
                // The flag is needed because break leaves only the inner loop. The outer loop has
                // to stop as well.
                exhausted = true;
                break;
            }
            // 0 marks a bonus slot in the level groups, so a level can never carry it.
            if (stages.empty() && made->stage.HashCode() == 0)
                continue;
            stages.push_back(std::move(*made));
        }
        // Drops a level that is not complete. With --stages 3 and only two more stages found,
        // those two are not written.
        if (exhausted)
            break;
        // Puts the easiest stage first. The stable sort leaves stages with equally many swipes in
        // the order they were drawn, so equal options and seeds give equal files.
        std::stable_sort(stages.begin(), stages.end(), [](const GeneratedStage& a, const GeneratedStage& b) {
            return a.result.swipes.size() < b.result.swipes.size();
        });
        // Only the first stage drawn was checked for hash code 0, so sorting may bring a later one
        // with 0 to the front, where the level would take its code. The swap puts the last stage
        // there instead and gives up the swipe order for it.
        if (stages.front().stage.HashCode() == 0)
            std::swap(stages.front(), stages.back());
        std::ostringstream name;
        // Numbers count from 1 and are padded to four digits, as in Generated_0001.json. The width
        // is a minimum, so level 10000 simply gets five digits.
        name << options.prefix << "_" << std::setw(4) << std::setfill('0') << (written + 1) << ".json";
        const fs::path file = fs::path(options.out) / name.str();
        // An existing name stops the whole run rather than being skipped. A second run into the
        // same folder therefore ends at the first name already taken.
        if (fs::exists(file, error))
            return Usage(file.string() + ": exists already; not overwritten");
        try {
            CoreMechanic::Map::LevelFile::WriteAtomically(
                file, CoreMechanic::Map::LevelJson::Format(LevelJsonOf(stages)));
        } catch (const std::exception& failure) {
            return Usage(file.string() + ": " + failure.what());
        }
        // Printed only after the file was written, so each line refers to a file that exists. The
        // stage index is the position after sorting, the same as in the file's stages array.
        for (size_t i = 0; i < stages.size(); ++i) {
            Json line;
            line["file"] = file.string();
            line["stage"] = i;
            line["hashCode"] = stages[i].stage.HashCode();
            line["minSwipes"] = stages[i].result.swipes.size();
            line["branching"] = Rounded(stages[i].result.branching);
            line["merges"] = stages[i].result.merges;
            line["states"] = stages[i].result.states;
            std::cout << line.dump() << "\n";
        }
        ++written;
    }
    // Printed also when fewer levels were found than asked for, but not when an error ended the
    // run early.
    Json summary;
    summary["levels"] = written;
    summary["attempts"] = generator.Attempts();
    summary["ms"] = Rounded(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    std::cout << summary.dump() << "\n";
    if (written < options.count) {
        std::cerr << "mergeway-tool generate: only " << written << " of " << options.count
                  << " levels found; widen the swipe range or change the kinds or size\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Turns the engine's log off while generating and puts the earlier setting back afterwards, so the
// caller's choice survives the command.
int RunGenerate(const std::vector<std::string>& args) {
    Options options;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;
    const bool logEnabled = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    int status = 2;
    try {
        status = Generate(options);
    } catch (const std::invalid_argument& error) {
        status = Usage(error.what());
    }
    Engine::Log::SetEnabled(logEnabled);
    return status;
}

}  // namespace Tool
