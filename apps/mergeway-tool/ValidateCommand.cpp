// mergeway-tool validate: runs stage validation over stage and level files, as the level editor does,
// prints the derived values of every stage and, with --write, stores them back into the files.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelTypeExtensions.h"

namespace Tool {

namespace {

using CoreMechanic::Map::LevelFile;
using CoreMechanic::Map::LevelFormatError;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelJson;
using Json = nlohmann::ordered_json;

// Reads each named file into a JSON tree, validates its stages and writes the derived values back
// into that tree, which is saved only on request. RunValidate parses the arguments, redirects the
// engine log and keeps the worst status of the files. For each file, ValidateFile uses ReadStages
// to pair every stage with its JSON object, then prints one ReportLine per passing stage. Log
// messages travel through a shared list: the sink fills it during validation and FlushMessages
// empties it after each stage, which is how a message gets its file and stage number.
constexpr const char* kHelp = R"(Usage: mergeway-tool validate FILE... [--write]

Validates stage and level files as the level editor does: drops entities outside the board, works
out each stage's kind, value range, content hash and tutorial swipes.

Input. A stage file holds one stage object:
  {"size":{"x":4,"y":5},
   "entities":[{"type":"Block","position":{"x":0,"y":0},"extraValue":1},
               {"type":"Wall","position":{"x":1,"y":1}}],
   "tutorial":["Up","Left"],
   "difficulty":"Easy"}
  size is required; entities, tutorial and difficulty are optional (difficulty Easy|Medium|Hard|
  Satisfy, default Easy). An entity needs type and position; extraValue defaults to 0. Types: None,
  Wall, Block, Magnet, MovingWall, Lock, MathGate, BossMergeTarget, BossPaint, BossSticky,
  BossSleepy, Key. Tutorial directions: Up, Right, Down, Left. Members the tool does not know are
  ignored. A 2-D integer vector is always an object {"x":..,"y":..}.
  A board is 1 to 64 cells wide and high (64x64 at most); a larger or a negative size fails
  validation. Input files are regular files of at most 16 MB, nested at most 64 levels deep.
  A level file is an object with a "stages" array of stage objects, beside the level's own authored
  members: {"hashCode":..,"levelType":"Lock","useInRandom":true,"difficulty":"Easy","stages":[...]}.
  The derived members levelType, minValue, maxValue, hashCode, swipes and tutorialNeeded of a stage
  are read back when present.

Output. One JSON line per stage on stdout:
  {"file":"a.json","stage":0,"levelType":"Lock","minValue":1,"maxValue":3,"hashCode":123456,
   "tutorialNeeded":true,"swipes":[[0,1],[-1,0]],"removed":0}
  stage is the index in the file (0 for a stage file), swipes are [x,y] pairs, removed is the
  number of entities dropped for standing beyond the board (x >= width or y >= height).
  Information messages, such as a stage without blocks, go to stderr as "FILE: stage I: MESSAGE".

Options:
  --write   store the derived members back into each file whose stages all pass (the entities
            array too when entities were dropped); other members are kept. The file is replaced
            through a temporary file beside it, so it is never left half written. Files that are
            already up to date are not touched.
  --help    show this help

Exit status: 0 every stage passed; 1 a stage failed validation (each file is still checked);
2 bad usage, or a file that cannot be read, is not JSON or is not a stage or level.
)";

// Messages that validation logs are held here and printed with the file and stage they belong to.
std::vector<std::string>& PendingMessages() {
    // A function-local static gives the sink and FlushMessages the same list without passing it
    // around; the sink is a lambda without captures and has no other way to reach it.
    static std::vector<std::string> messages;
    return messages;
}

// Clearing after printing keeps one stage's messages from being repeated under the next, so this
// has to run once per stage, whether it passed or failed.
void FlushMessages(const std::string& file, size_t stage) {
    for (const std::string& message : PendingMessages())
        std::cerr << file << ": stage " << stage << ": " << message << "\n";
    PendingMessages().clear();
}

// Call it after Validate, which works out the values reported here; removed is that call's return
// value.
Json ReportLine(const std::string& file, size_t index, const LevelGrid& stage, int32_t removed) {
    Json swipes = Json::array();
    // A stage may have no swipe list at all; the null pointer then leaves swipes as an empty
    // array, so the member is present in every line.
    if (const std::vector<Engine::Vector2Int>* list = stage.Swipes()) {
        for (Engine::Vector2Int swipe : *list)
            swipes.push_back(Json::array({swipe.x, swipe.y}));
    }
    Json line = Json::object();
    line["file"] = file;
    line["stage"] = index;
    line["levelType"] = std::string(CoreMechanic::Map::LevelTypeExtensions::ToString(stage.LevelType()));
    line["minValue"] = stage.MinValue();
    line["maxValue"] = stage.MaxValue();
    line["hashCode"] = stage.HashCode();
    line["tutorialNeeded"] = stage.TutorialNeeded();
    line["swipes"] = std::move(swipes);
    line["removed"] = removed;
    return line;
}

// The stage objects of a file and the stages read from them, in file order.
struct FileStages {
    // Points into the Json given to ReadStages, so that tree must outlive this struct and its
    // stages array must not grow or move. objects[i] belongs to stages[i].
    std::vector<Json*> objects;
    std::vector<LevelGrid> stages;
};

// Brings both file shapes into one form, so that the caller handles a stage file as a list of one
// stage. The tree is taken by non-const reference because the returned pointers are later used to
// change it.
FileStages ReadStages(Json& json, const std::string& name) {
    FileStages result;
    if (LevelJson::IsLevelObject(json)) {
        CoreMechanic::Map::Level level = LevelJson::LevelFromJson(json, name);
        result.stages = level.Grids();
        // Iterates by reference, since the address of a copy would dangle and writes through it
        // would never reach the tree.
        for (Json& object : json["stages"])
            result.objects.push_back(&object);
    } else {
        LevelGrid stage = LevelJson::StageFromJson(json);
        stage.SetName(name);
        result.stages.push_back(std::move(stage));
        // In a stage file the root object is itself the stage.
        result.objects.push_back(&json);
    }
    return result;
}

// Validates one file; returns its exit status.
int ValidateFile(const std::string& file, bool write) {
    // Declared ahead of content, which holds pointers into it, and assigned before those pointers
    // are taken.
    Json json;
    FileStages content;
    try {
        json = LevelFile::ReadJson(file);
        // The stem becomes the name of the level or stage: "maps/a.json" gives "a".
        content = ReadStages(json, std::filesystem::path(file).stem().string());
    } catch (const LevelFormatError& error) {
        std::string message = error.what();
        // ReadJson already names the file.
        if (message.rfind(file, 0) != 0)
            message = file + ": " + message;
        std::cerr << "mergeway-tool validate: " << message << "\n";
        return 2;
    }

    // Only a write compares with what was read; a copy of a large file would double the memory.
    const Json original = write ? json : Json();
    int status = 0;
    for (size_t i = 0; i < content.stages.size(); ++i) {
        LevelGrid& stage = content.stages[i];
        try {
            // Comes first because the report line and the derived members both use what it works
            // out. It throws when the stage fails, which skips the report and leaves this stage's
            // JSON as it was read.
            int32_t removed = stage.Validate();
            FlushMessages(file, i);
            std::cout << ReportLine(file, i, stage, removed).dump() << "\n";
            // Changes only the tree in memory, with or without --write. Adding members to a stage
            // object does not move the object itself, so the other pointers stay valid.
            LevelJson::WriteDerived(stage, *content.objects[i]);
            if (removed > 0)
                (*content.objects[i])["entities"] = LevelJson::EntitiesToJson(stage.Entities());
        } catch (const std::exception& error) {
            // The messages logged before the failure are printed here too; left in the list, they
            // would show up under the next stage.
            FlushMessages(file, i);
            std::cerr << "mergeway-tool validate: " << file << ": stage " << i << ": " << error.what()
                      << "\n";
            // The loop goes on, so the remaining stages are still checked and reported.
            status = 1;
        }
    }
    // Pushes the report lines out before any message about writing the file, which goes to stderr.
    std::cout.flush();

    // One failed stage keeps the whole file from being written, even if the others passed. The
    // comparison leaves a file alone when its derived members already hold the same values.
    if (write && status == 0 && json != original) {
        try {
            LevelFile::WriteAtomically(file, LevelJson::Format(json));
        } catch (const std::exception& error) {
            std::cerr << "mergeway-tool validate: " << error.what() << "\n";
            // The stages passed and their lines are already printed, but a failed write still
            // makes the status 2.
            return 2;
        }
    } else if (write && status != 0) {
        std::cerr << "mergeway-tool validate: " << file << ": not written, a stage failed validation\n";
    }
    return status;
}

}  // namespace

// All arguments are read before any file is opened, so an unknown option or --help at the end of
// the line means no file is validated or written.
int RunValidate(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool write = false;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            std::cout << kHelp;
            return 0;
        }
        if (!optionsEnded && arg == "--write") {
            write = true;
        } else if (!optionsEnded && arg == "--") {
            // After "--" each argument is a file name, so "-- --write" validates a file called
            // --write.
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "mergeway-tool validate: unknown option '" << arg
                      << "'\nTry 'mergeway-tool validate --help'.\n";
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << "mergeway-tool validate: no files given\nTry 'mergeway-tool validate --help'.\n";
        return 2;
    }

    // Catches log messages for the duration of the run and keeps the earlier sink, which is put
    // back once the last file is done.
    Engine::Log::Sink previous = Engine::Log::SetSink(
        [](Engine::LogLevel, std::string_view message) { PendingMessages().emplace_back(message); });
    int status = 0;
    for (const std::string& file : files) {
        int fileStatus = ValidateFile(file, write);
        // Keeps the highest status, so a later success cannot hide an earlier failure: files
        // ending with 0, 2 and 1 give 2.
        if (fileStatus > status)
            status = fileStatus;
    }
    Engine::Log::SetSink(std::move(previous));
    return status;
}

}  // namespace Tool
