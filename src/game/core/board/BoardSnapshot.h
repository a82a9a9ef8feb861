#pragma once
// The board of the stage being played at one moment, complete enough to put it back: every entity in
// board-list order with its cell and number (a block's value, a gate's number), the rule set's own
// state (paint map and colours, a merge-target board's swipe count) and the engine's random generator,
// which decides what a merge-target board drops next. Undo keeps one per swipe; the hint solves from
// one.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

#include "game/core/map/EntityDescription.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelType.h"

namespace CoreMechanic {

class EntitiesManager;
namespace Entities {
class Entity;
}

struct BoardSnapshot {
    Engine::Vector2Int size;
    Map::LevelType levelType = Map::LevelType::Default;
    std::vector<Map::EntityDescription> entities;
    std::vector<int32_t> rules;
    Engine::RandomState random;

    // The number a kind other than a block or a gate was described with (the entity does not keep it).
    using ExtraValueOf = std::function<int32_t(const Entities::Entity&)>;

    // The board the manager holds now, under its current rule set, and the global generator's state.
    static BoardSnapshot Capture(const EntitiesManager& manager, const ExtraValueOf& extraValueOf = {});
    // The entities as a stage of the same size and kind (what the level builder and the board kernel
    // read); the rule set's state is not in it.
    Map::LevelGrid AsStage() const;

    bool operator==(const BoardSnapshot&) const = default;
};

}  // namespace CoreMechanic
