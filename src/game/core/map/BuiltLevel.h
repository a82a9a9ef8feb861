#pragma once
// A stage as it stands on the board: the level builder's live block and entity lists (shared, not
// copied: what the builder spawns later appears in them, and its next Build empties them), the cell
// table and the stage's kind.

#include <memory>

#include "game/core/board/BlockList.h"
#include "game/core/board/EntityList.h"
#include "game/core/map/CellGrid.h"
#include "game/core/map/LevelType.h"

namespace CoreMechanic::Map {

struct BuiltLevel {
    std::shared_ptr<Entities::BlockList> Blocks;
    std::shared_ptr<Entities::EntityList> Entities;
    CellGrid Grid;
    Map::LevelType LevelType = Map::LevelType::Default;
};

}  // namespace CoreMechanic::Map
