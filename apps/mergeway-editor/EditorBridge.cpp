// The level editor's worker module (web/editor-worker.js runs it in a Web Worker): the game's own
// level reader, validation, solver, difficulty measures and stage simulator behind a few C functions
// that take and return JSON text. The page (web/editor.js) only draws and edits; every rule is here.
//
// Each function returns text that stays valid until the next call.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2Int.h"

#include "game/core/helpers/BoardJson.h"
#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFormatError.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelTypeExtensions.h"
#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/ContentCheck.h"
#include "game/core/solver/Difficulty.h"
#include "game/core/solver/SeededSolver.h"
#include "game/core/solver/Solver.h"

namespace {

using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelJson;
using Json = nlohmann::ordered_json;

// The search's tables stay well inside the 2 GiB a page's WebAssembly memory may grow to.
constexpr int64_t kDefaultMaxMemory = int64_t{512} << 20;

const char* Answer(const Json& json) {
    static std::string text;
    text = json.dump();
    return text.c_str();
}

Json ErrorAnswer(const std::string& message) {
    return Json{{"error", message}};
}

// Validation's log lines (a stage without blocks), kept for the answer instead of the console.
class CapturedMessages {
public:
    CapturedMessages()
        : _previous(Engine::Log::SetSink(
              [this](Engine::LogLevel, std::string_view message) { _messages.emplace_back(message); })) {}
    ~CapturedMessages() { Engine::Log::SetSink(std::move(_previous)); }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    const std::vector<std::string>& Messages() const { return _messages; }

private:
    std::vector<std::string> _messages;
    Engine::Log::Sink _previous;
};

// The engine's log stays quiet while a search or a play runs (the builder and the solver log as they
// go), and speaks again after, whatever happened.
class QuietLog {
public:
    QuietLog() : _wasEnabled(Engine::Log::Enabled()) { Engine::Log::SetEnabled(false); }
    ~QuietLog() { Engine::Log::SetEnabled(_wasEnabled); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool _wasEnabled;
};

// A stage object as the level files hold it, read and validated as `mergeway-tool validate` does:
// the stage as it would be exported (entities beyond the board dropped, derived members worked out).
struct CheckedStage {
    LevelGrid stage;
    int32_t removed = 0;
    std::vector<std::string> messages;
};

CheckedStage CheckStage(const Json& object, const std::string& name) {
    CheckedStage checked;
    CapturedMessages captured;
    checked.stage = LevelJson::StageFromJson(object);
    checked.stage.SetName(name);
    checked.removed = checked.stage.Validate();
    checked.messages = captured.Messages();
    return checked;
}

Json ParseText(const char* text) {
    return Engine::ParseJson<Json>(text == nullptr ? "" : text);
}

Json SwipeNames(const std::vector<int>& swipes) {
    Json names = Json::array();
    for (int direction : swipes)
        names.push_back(CoreMechanic::Solver::DirectionName(direction));
    return names;
}

double Share(double value) {
    return static_cast<double>(static_cast<int64_t>(value * 10000 + 0.5)) / 10000;
}

int DirectionIndex(const std::string& name) {
    for (int direction = 0; direction < 4; ++direction)
        if (name == CoreMechanic::Solver::DirectionName(direction) ||
            name == CoreMechanic::Solver::DirectionOption(direction))
            return direction;
    return -1;
}

}  // namespace

extern "C" {

// Reads a level file's text as the game reads assets/levels: {"level": the level object} (a lone
// stage file becomes a level of that one stage), or {"error": the reader's line, naming the member}.
EMSCRIPTEN_KEEPALIVE const char* mergeway_editor_read(const char* text) {
    try {
        Json json = ParseText(text);
        if (!LevelJson::IsLevelObject(json)) {
            const LevelGrid stage = LevelJson::StageFromJson(json);
            Json level;
            level["hashCode"] = stage.HashCode();
            level["levelType"] = json.value("levelType", "Default");
            level["useInRandom"] = false;
            level["difficulty"] = json.value("difficulty", "Easy");
            level["stages"] = Json::array({json});
            return Answer(Json{{"level", level}});
        }
        LevelJson::LevelFromJson(json, "level");
        return Answer(Json{{"level", json}});
    } catch (const std::exception& error) {
        return Answer(ErrorAnswer(error.what()));
    }
}

// Validates one stage object: {"levelType", "minValue", "maxValue", "hashCode", "tutorialNeeded",
// "removed", "messages", "seeded"}, or {"error", "messages"} when the stage cannot be read or validated.
// `name` names the stage in the messages (as "level/0").
EMSCRIPTEN_KEEPALIVE const char* mergeway_editor_validate(const char* stageText, const char* name) {
    try {
        const CheckedStage checked = CheckStage(ParseText(stageText), name == nullptr ? "" : name);
        Json answer;
        answer["levelType"] =
            std::string(CoreMechanic::Map::LevelTypeExtensions::ToString(checked.stage.LevelType()));
        answer["minValue"] = checked.stage.MinValue();
        answer["maxValue"] = checked.stage.MaxValue();
        answer["hashCode"] = checked.stage.HashCode();
        answer["tutorialNeeded"] = checked.stage.TutorialNeeded();
        answer["removed"] = checked.removed;
        answer["messages"] = checked.messages;
        // How it is solved: merge-target stages through the swipe engine under one generator state.
        answer["seeded"] = !CoreMechanic::Solver::RulesFor(checked.stage.LevelType());
        return Answer(answer);
    } catch (const std::exception& error) {
        Json answer = ErrorAnswer(error.what());
        answer["messages"] = Json::array({error.what()});
        return Answer(answer);
    }
}

// Solves one stage as `mergeway-tool solve` does, under the rule set of its derived kind. options:
// {"maxStates": n, "maxSwipes": n, "maxMemoryMiB": n, "difficulty": bool, "last": bool} (difficulty:
// measure the stage too, unless the search stopped at its limit and this is not the last budget). The answer:
// {"solvable", "minSwipes", "solution" (direction names of the level files), "states",
// "limitReached", "limit", "seeded", and with difficulty the tool's measures "reachable",
// "reachableComplete", "deadShare", "optimalFirstMoves", "randomWin", "randomPlayers",
// "randomSwipes", "randomSeed"}; or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* mergeway_editor_solve(const char* stageText, const char* optionsText) {
    try {
        const Json options = ParseText(optionsText);
        const CheckedStage checked = CheckStage(ParseText(stageText), "stage");
        const LevelGrid& stage = checked.stage;
        CoreMechanic::Solver::SolveOptions solve;
        solve.maxSwipes = options.value("maxSwipes", solve.maxSwipes);
        solve.maxMemory = options.value("maxMemoryMiB", kDefaultMaxMemory >> 20) << 20;
        const bool seeded = !CoreMechanic::Solver::RulesFor(stage.LevelType());
        solve.maxStates = options.value(
            "maxStates", seeded ? CoreMechanic::Solver::ContentCheck::kSeededStates : solve.maxStates);

        CoreMechanic::Solver::SolveResult result;
        std::optional<CoreMechanic::Solver::Difficulty> difficulty;
        {
            const QuietLog quiet;
            if (seeded) {
                result = CoreMechanic::Solver::SeededSolver::Solve(
                    stage, CoreMechanic::StageSimulator::DefaultRandomState(), solve);
            } else {
                const CoreMechanic::Solver::BoardKernel kernel(stage);
                result = CoreMechanic::Solver::Solver::Solve(kernel, solve);
                // Measured once the search has told (or at its last budget): the page grows the
                // budget while the search stops at it.
                if (options.value("difficulty", false) &&
                    (!result.limitReached || options.value("last", true)))
                    difficulty = CoreMechanic::Solver::MeasureDifficulty(kernel);
            }
        }

        Json answer;
        answer["solvable"] = result.solvable;
        if (result.solvable) {
            answer["minSwipes"] = result.swipes.size();
            answer["solution"] = SwipeNames(result.swipes);
        }
        answer["states"] = result.states;
        answer["maxSwipes"] = solve.maxSwipes;
        answer["limitReached"] = result.limitReached;
        if (result.limitReached)
            answer["limit"] = result.memoryLimitReached ? "memory" : "states";
        answer["seeded"] = seeded;
        if (difficulty) {
            answer["reachable"] = difficulty->reachable;
            answer["reachableComplete"] = difficulty->complete;
            answer["deadShare"] = Share(difficulty->deadShare);
            answer["optimalFirstMoves"] = difficulty->optimalFirstMoves;
            answer["randomWin"] = Share(difficulty->randomWin);
            answer["randomSeed"] = difficulty->randomSeed;
            answer["randomPlayers"] = difficulty->randomPlayers;
            answer["randomSwipes"] = difficulty->randomSwipes;
        }
        return Answer(answer);
    } catch (const std::exception& error) {
        return Answer(ErrorAnswer(error.what()));
    }
}

// Plays a stage with swipes through the game's swipe engine, as `mergeway-tool simulate` does:
// swipesText is a JSON array of "up", "right", "down", "left" (or the level files' "Up", ...) and
// "undo" (the game's undo). The answer is the board afterwards, {"size", "entities", "won"}, with
// "played" (the swipes played before the win) and "undoSteps"; or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* mergeway_editor_simulate(const char* stageText, const char* swipesText) {
    try {
        const Json swipes = ParseText(swipesText);
        if (!swipes.is_array())
            throw std::invalid_argument("the swipes are not a list");
        const CheckedStage checked = CheckStage(ParseText(stageText), "stage");
        Json answer;
        {
            const QuietLog quiet;
            CoreMechanic::StageSimulator simulator;
            simulator.Start(checked.stage);
            int32_t played = 0;
            for (const Json& swipe : swipes) {
                if (simulator.Won())
                    break;
                const std::string name = swipe.is_string() ? swipe.get<std::string>() : "";
                if (name == "undo") {
                    simulator.Undo();
                } else {
                    const int direction = DirectionIndex(name);
                    if (direction < 0)
                        throw std::invalid_argument("unknown swipe " + swipe.dump());
                    simulator.Swipe(Engine::kDirections[direction]);
                }
                ++played;
            }
            answer = CoreMechanic::BoardJson(simulator.Snapshot(), simulator.Won());
            answer["played"] = played;
            answer["undoSteps"] = simulator.UndoSteps();
        }
        return Answer(answer);
    } catch (const std::exception& error) {
        return Answer(ErrorAnswer(error.what()));
    }
}

// The level as a file of assets/levels: every stage validated and its derived members written
// (as `mergeway-tool validate --write` does), other members kept, in the files' layout; a level
// hash code of 0 becomes the first stage's.
// {"text": the file's text} or {"error": the first stage that fails, and why}.
EMSCRIPTEN_KEEPALIVE const char* mergeway_editor_export(const char* levelText) {
    try {
        Json level = ParseText(levelText);
        LevelJson::LevelFromJson(level, "level");
        Json& stages = level["stages"];
        for (size_t i = 0; i < stages.size(); ++i) {
            const CheckedStage checked = CheckStage(stages[i], "level/" + std::to_string(i));
            LevelJson::WriteDerived(checked.stage, stages[i]);
            if (checked.removed > 0)
                stages[i]["entities"] = LevelJson::EntitiesToJson(checked.stage.Entities());
        }
        // A level is known by its hash code, and 0 is an empty slot: an editor's new level takes its
        // first stage's, as the shipped levels do.
        if (level.value("hashCode", int64_t{0}) == 0 && !stages.empty())
            level["hashCode"] = stages[0]["hashCode"];
        return Answer(Json{{"text", LevelJson::Format(level)}});
    } catch (const std::exception& error) {
        return Answer(ErrorAnswer(error.what()));
    }
}

}  // extern "C"
