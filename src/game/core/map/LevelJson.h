#pragma once
// The JSON forms of stages and levels (described in README.md beside this file). Reading checks every
// member it knows and throws LevelFormatError naming the member; members it does not know are ignored.
// Objects are ordered_json so that written files keep their members in a readable order.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Vector2Int.h"

#include "game/core/map/EntityDescription.h"
#include "game/core/map/Level.h"
#include "game/core/map/LevelGrid.h"

namespace CoreMechanic::Map {

class LevelJson {
public:
    using Json = nlohmann::ordered_json;

    // A level object has a "stages" member; anything else is read as a stage.
    static bool IsLevelObject(const Json& json);

    // `path` is the member path of the stage inside a larger text, used in error messages.
    static LevelGrid StageFromJson(const Json& json, const std::string& path = "");
    static Json StageToJson(const LevelGrid& stage);
    // Sets the derived members (levelType, minValue, maxValue, hashCode, swipes, tutorialNeeded) of an
    // existing stage object, keeping every other member as it is.
    static void WriteDerived(const LevelGrid& stage, Json& stageObject);
    static Json EntitiesToJson(const std::vector<EntityDescription>& entities);

    // The level and its stages take `name` (stages as "name/index").
    static Level LevelFromJson(const Json& json, const std::string& name = "");
    static Json LevelToJson(const Level& level);

    static Json VectorToJson(Engine::Vector2Int vector);

    // Text for files and tool output: a value that fits in 100 columns stays on one line, larger
    // objects and arrays put one member per line (so each entity of a stage gets its own line).
    static std::string Format(const Json& json);
};

}  // namespace CoreMechanic::Map
