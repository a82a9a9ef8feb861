#pragma once
// The validation values of a stage for the developer window: what the stage carries (the level file's
// derived fields, as the game plays them) beside what validating its content derives now, so a stale
// level file shows at a glance.

#include <string>
#include <vector>

#include "game/core/map/LevelGrid.h"

namespace DebugTools {

struct StageValidation {
    struct Row {
        std::string name;
        std::string stored;
        std::string derived;
        bool matches = true;
    };
    std::vector<Row> rows;
    // Why the content does not validate (a board too large, say); empty when it does.
    std::string problem;

    static StageValidation Of(const CoreMechanic::Map::LevelGrid& stage);
};

}  // namespace DebugTools
