#pragma once
// A stage written inline in a test as the JSON of a level file's stage, read and validated, so its
// derived values (the kind that picks the rule set, the cells) are there as the game has them.

#include <nlohmann/json.hpp>

#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"

namespace TestSupport {

inline CoreMechanic::Map::LevelGrid StageFromText(const char* text) {
    CoreMechanic::Map::LevelGrid stage =
        CoreMechanic::Map::LevelJson::StageFromJson(nlohmann::ordered_json::parse(text));
    stage.Validate();
    return stage;
}

}  // namespace TestSupport
