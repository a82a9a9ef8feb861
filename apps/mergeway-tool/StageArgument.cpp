/*
 * Turns command-line text into a stage grid, a file name or a generator state, with a message
 * string as the other outcome. TakeStageFile collects the file name that ReadStageArgument opens,
 * and exceptions thrown while loading or validating are caught there, so a caller tests the
 * variant instead of catching them.
 */
#include "StageArgument.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelJson.h"

namespace Tool {

std::variant<CoreMechanic::Map::LevelGrid, std::string> ReadStageArgument(const std::string& file,
                                                                          std::size_t stage) {
    using CoreMechanic::Map::LevelJson;
    try {
        const nlohmann::ordered_json json = CoreMechanic::Map::LevelFile::ReadJson(file);
        CoreMechanic::Map::LevelGrid grid;
        if (LevelJson::IsLevelObject(json)) {
            const auto level = LevelJson::LevelFromJson(json);
            // Stages count from zero: with three grids, 2 is the last and 3 gives the message. A
            // level without grids rejects every index.
            if (stage >= level.Grids().size())
                return file + ": no stage " + std::to_string(stage) + " (the level has " +
                       std::to_string(level.Grids().size()) + ")";
            grid = level.Grids()[stage];
        } else {
            if (stage != 0)
                return file + ": --stage picks a stage of a level file; this is a stage file";
            grid = LevelJson::StageFromJson(json);
        }
        grid.Validate();
        return grid;
    } catch (const std::exception& error) {
        std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; it avoids "a.json: a.json: ...".
        if (message.rfind(file, 0) != 0)
            message = file + ": " + message;
        return message;
    }
}

std::optional<std::string> TakeStageFile(const std::string& arg, std::string& file) {
    // A lone "-" is not an option and passes on as a file name.
    if (arg.size() > 1 && arg[0] == '-')
        return "unknown option '" + arg + "'";
    if (!file.empty())
        return std::string("one stage file at a time");
    file = arg;
    return std::nullopt;
}

std::variant<Engine::RandomState, std::string> ReadSeedArgument(const std::optional<std::string>& seed) {
    if (!seed)
        return CoreMechanic::StageSimulator::DefaultRandomState();
    if (const std::optional<Engine::RandomState> parsed = Engine::RandomState::FromJson(*seed))
        return *parsed;
    return "--seed '" + Engine::Excerpt(*seed) +
           "' is not a generator state {\"s0\":..,\"s1\":..,\"s2\":..,\"s3\":..} of 32-bit integers";
}

}  // namespace Tool
