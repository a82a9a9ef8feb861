// mergeway-tool mutate: shows the replay variant of a stage, either with the operations named on the
// command line or with the ones the game would draw from a generator state.

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include "game/core/map/Level.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelMutator.h"

#include "StageArgument.h"

namespace Tool {

namespace {

using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelFile;
using CoreMechanic::Map::LevelFormatError;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelJson;
using CoreMechanic::Map::LevelMutator;
using Json = nlohmann::ordered_json;

// Kept as JSON text so that it takes the same path through FromJson as a state given with --seed.
// The help text repeats these numbers, so the two have to be changed together.
constexpr const char* kDefaultState = R"({"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446})";

constexpr const char* kHelp =
    R"(Usage: mergeway-tool mutate STAGE.json [--rotate 90|180|270] [--mirror horizontal|vertical]
                            [--shift 1|-1] [--seed STATE_JSON]

Prints the replay variant of one stage. The stage file is read and validated first (see
'mergeway-tool validate --help' for its form), so the variant starts from the values the editor
stores.

With operation options, applies them in this order: --rotate (quarter turns counter-clockwise
seen from above: 90 maps (x,y) to (h-1-y, x) and swaps width and height), --mirror (horizontal
maps x to w-1-x, vertical maps y to h-1-y), --shift (adds 1 or -1 to every Block and
BossMergeTarget value and to minValue and maxValue). Nothing is drawn, so --seed has no effect.

Without operation options, draws the operations as a replay does, from the generator state given
by --seed (default {"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446}). A state is
the JSON object {"s0":..,"s1":..,"s2":..,"s3":..} of four signed 32-bit integers.

Output: the resulting stage object on stdout, in the stage file form with its derived members
(hashCode, levelType and tutorial swipes are those of the original stage). A 2-D integer vector is
an object {"x":..,"y":..}.

Exit status: 0 success; 1 the stage failed validation, or a shifted value would leave the 32-bit
range validation allows; 2 bad usage, a bad state, or a file that
cannot be read or is not a stage.
)";

int Usage(const std::string& message) {
    std::cerr << "mergeway-tool mutate: " << message << "\nTry 'mergeway-tool mutate --help'.\n";
    return 2;
}

// Any one of the three optional operations being set selects the named operations; with all three
// empty, RunMutate draws them from the seed instead.
struct Options {
    std::string file;
    std::optional<LevelMutator::PositionMap> rotor;
    std::optional<LevelMutator::PositionMap> reflector;
    std::optional<int32_t> shift;
    // Starts with the default text, so a run without --seed needs no separate case.
    std::string seed = kDefaultState;
};

// Parses the arguments; returns an exit status when the command should stop.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& options) {
    // Options may come in any order and only record what was asked; RunMutate decides the order in
    // which they are applied.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // The check for a missing value is made once here, which is what allows each branch below
        // to read args[++i] without testing the range again.
        bool takesValue = arg == "--rotate" || arg == "--mirror" || arg == "--shift" || arg == "--seed";
        if (takesValue && i + 1 >= args.size())
            return Usage(arg + " needs a value");
        if (arg == "--rotate") {
            // A repeated option replaces the earlier one and does not add to it: `--rotate 90
            // --rotate 90` is a single quarter turn.
            const std::string& value = args[++i];
            if (value == "90")
                options.rotor = &LevelMutator::Rotate90;
            else if (value == "180")
                options.rotor = &LevelMutator::Rotate180;
            else if (value == "270")
                options.rotor = &LevelMutator::Rotate270;
            else
                return Usage("--rotate takes 90, 180 or 270, not '" + value + "'");
        } else if (arg == "--mirror") {
            const std::string& value = args[++i];
            if (value == "horizontal")
                options.reflector = &LevelMutator::ReflectHorizontal;
            else if (value == "vertical")
                options.reflector = &LevelMutator::ReflectVertical;
            else
                return Usage("--mirror takes horizontal or vertical, not '" + value + "'");
        } else if (arg == "--shift") {
            const std::string& value = args[++i];
            // The text is compared as a whole, so "1" and "+1" pass while "01" is refused.
            if (value == "1" || value == "+1")
                options.shift = 1;
            else if (value == "-1")
                options.shift = -1;
            else
                return Usage("--shift takes 1 or -1, not '" + value + "'");
        } else if (arg == "--seed") {
            // Stored unread; RunMutate parses it once all arguments are known.
            options.seed = args[++i];
        } else if (std::optional<std::string> error = TakeStageFile(arg, options.file)) {
            return Usage(*error);
        }
    }
    if (options.file.empty())
        return Usage(kNoStageFile);
    return std::nullopt;
}

}  // namespace

// Works in three steps: read the stage, validate it, build the variant. Trouble with arguments or
// reading gives 2, while a stage that fails validation or a variant that cannot be made gives 1.
int RunMutate(const std::vector<std::string>& args) {
    Options options;
    if (std::optional<int> status = ParseOptions(args, options))
        return *status;
    // Parsed before the operations are looked at, so a malformed --seed is refused even when
    // operations are named and nothing would be drawn.
    std::optional<Engine::RandomState> state = Engine::RandomState::FromJson(options.seed);
    if (!state)
        return Usage("--seed is not a generator state: " + Engine::Excerpt(options.seed));

    // Declared outside the try because validation and the variant below go on using it.
    LevelGrid stage;
    try {
        Json json = LevelFile::ReadJson(options.file);
        // A level file may hold several stages and this command has no option to pick one, so it
        // is refused before the stage reader sees it.
        if (LevelJson::IsLevelObject(json)) {
            std::cerr << "mergeway-tool mutate: " << options.file << ": a level file; give one stage file\n";
            return 2;
        }
        stage = LevelJson::StageFromJson(json);
        // The name is the file name without folder and extension, "lock" for "levels/lock.json".
        // It is set before Validate so that validation works on a stage that already has it.
        stage.SetName(std::filesystem::path(options.file).stem().string());
    } catch (const LevelFormatError& error) {
        std::string message = error.what();
        // rfind with position 0 tests only the start of the message. The path is added just when
        // it is not there yet, so "a.json: bad size" is not printed with the path twice.
        if (message.rfind(options.file, 0) != 0)
            message = options.file + ": " + message;
        std::cerr << "mergeway-tool mutate: " << message << "\n";
        return 2;
    }

    // Information messages of validation go to stderr with the file name.
    Engine::Log::Sink previous = Engine::Log::SetSink([&options](Engine::LogLevel, std::string_view message) {
        // The sink holds options by reference, so it must not stay installed after this function
        // returns; both the failing and the normal path put the previous sink back.
        std::cerr << options.file << ": " << message << "\n";
    });
    try {
        // Changes the stage in place, so the variant is built from the validated stage and not
        // from the file's raw content.
        stage.Validate();
    } catch (const std::exception& error) {
        // Restored before returning from the failure. The move happens once per run, as this path
        // never reaches the one after the try.
        Engine::Log::SetSink(std::move(previous));
        std::cerr << "mergeway-tool mutate: " << options.file << ": " << error.what() << "\n";
        return 1;
    }
    Engine::Log::SetSink(std::move(previous));

    LevelGrid result;
    try {
        // These test whether an option was given, not its value, so a shift of -1 counts like a
        // shift of 1.
        if (options.rotor || options.reflector || options.shift) {
            result = stage;
            // The order is fixed because it changes the result. On a board 3 wide and 2 high, the
            // help's formulas take (2,0) by a quarter turn to (1,2) on a board 2 wide, then by a
            // horizontal mirror to (0,2). Mirroring first would give (0,0), then (1,0).
            if (options.rotor)
                LevelMutator::Rotate(result, *options.rotor);
            if (options.reflector)
                LevelMutator::Mirror(result, *options.reflector);
            if (options.shift)
                LevelMutator::ChangeValue(result, *options.shift);
        } else {
            // Has to be alive while Mutate runs, as the operations are to be drawn from this
            // state; that makes the same seed and stage give the same variant.
            Engine::RandomScope scope(*state);
            // Mutate works on a whole level, so the stage is wrapped as the only one of a level
            // that takes its difficulty, hash code and type from it.
            std::vector<LevelGrid> stages{stage};
            Level level(std::move(stages), stage.Difficulty(), stage.HashCode(), stage.LevelType());
            // The one grid is copied out within this statement, while the level that Mutate
            // returned is still there.
            result = level.Mutate()->Grids().front();
        }
    } catch (const std::exception& error) {
        // A variant outside what validation allows (a value past the 32-bit range) is no stage.
        std::cerr << "mergeway-tool mutate: " << options.file << ": " << error.what() << "\n";
        return 1;
    }
    // Reached only when the variant was built, so stdout carries either a whole stage or nothing.
    std::cout << LevelJson::Format(LevelJson::StageToJson(result));
    return 0;
}

}  // namespace Tool
