/*
 * Maps an entity kind to a level kind with one stateless switch, so the answer depends on the
 * argument alone.
 */
#include "game/core/board/EntityTypesExtensions.h"

namespace CoreMechanic::Entities {

Map::LevelType EntityTypesExtensions::ToLevelType(EntityTypes type) {
    switch (type) {
        case EntityTypes::Magnet:
            return Map::LevelType::Magnet;
        case EntityTypes::MovingWall:
            return Map::LevelType::MovingWall;
        case EntityTypes::Lock:
        // Key has no level kind of its own: both values, 5 and 20, end at Lock.
        case EntityTypes::Key:
            return Map::LevelType::Lock;
        case EntityTypes::MathGate:
            return Map::LevelType::MathGate;
        case EntityTypes::BossMergeTarget:
            return Map::LevelType::BossMergeTarget;
        case EntityTypes::BossPaint:
            return Map::LevelType::BossPaint;
        case EntityTypes::BossSticky:
            return Map::LevelType::BossSticky;
        case EntityTypes::BossSleepy:
            return Map::LevelType::BossSleepy;
        // A kind newly added to EntityTypes lands here silently until it gets its own case.
        default:
            return Map::LevelType::Default;
    }
}

}  // namespace CoreMechanic::Entities
