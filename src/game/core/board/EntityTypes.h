#pragma once
// The kinds of entity that stand on a board, with their numeric values (stored in level files and
// hashed into stage hash codes, so never renumber them) and their text names for JSON forms.

#include <cstdint>
#include <optional>
#include <string_view>

namespace CoreMechanic::Entities {

enum class EntityTypes : int32_t {
    None = 0,
    Wall = 1,
    Block = 2,
    Magnet = 3,
    MovingWall = 4,
    Lock = 5,
    MathGate = 6,
    BossMergeTarget = 7,
    BossPaint = 8,
    BossSticky = 9,
    BossSleepy = 10,
    Key = 20,
};

// Every kind with its name, in value order.
struct EntityTypeName {
    EntityTypes type;
    std::string_view name;
};
inline constexpr EntityTypeName kEntityTypeNames[] = {
    {EntityTypes::None, "None"},
    {EntityTypes::Wall, "Wall"},
    {EntityTypes::Block, "Block"},
    {EntityTypes::Magnet, "Magnet"},
    {EntityTypes::MovingWall, "MovingWall"},
    {EntityTypes::Lock, "Lock"},
    {EntityTypes::MathGate, "MathGate"},
    {EntityTypes::BossMergeTarget, "BossMergeTarget"},
    {EntityTypes::BossPaint, "BossPaint"},
    {EntityTypes::BossSticky, "BossSticky"},
    {EntityTypes::BossSleepy, "BossSleepy"},
    {EntityTypes::Key, "Key"},
};

// The kind's name; an empty view for a value that names no kind.
constexpr std::string_view ToString(EntityTypes type) {
    for (const EntityTypeName& entry : kEntityTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return {};
}

// The kind with exactly this name (case-sensitive), or nullopt.
constexpr std::optional<EntityTypes> EntityTypesFromString(std::string_view name) {
    for (const EntityTypeName& entry : kEntityTypeNames) {
        if (entry.name == name)
            return entry.type;
    }
    return std::nullopt;
}

}  // namespace CoreMechanic::Entities
