/*
 * Maps level types to names and back through one table, and answers questions about a type.
 * BossSticky and BossSleepy share a value, so both names can be read, but that value is written as
 * "BossSticky", the earlier entry.
 */
#include "game/core/map/LevelTypeExtensions.h"

#include <utility>

namespace CoreMechanic::Map {

namespace {

// The first entry for a value is the name it is written with.
constexpr std::pair<LevelType, std::string_view> kLevelTypeNames[] = {
    {LevelType::Default, "Default"},       {LevelType::Magnet, "Magnet"},
    {LevelType::MovingWall, "MovingWall"}, {LevelType::Lock, "Lock"},
    {LevelType::MathGate, "MathGate"},     {LevelType::BossMergeTarget, "BossMergeTarget"},
    {LevelType::BossPaint, "BossPaint"},   {LevelType::BossSticky, "BossSticky"},
    {LevelType::BossSleepy, "BossSleepy"}, {LevelType::Super, "Super"},
};

}  // namespace

bool LevelTypeExtensions::IsBoss(LevelType type) {
    return type == LevelType::BossMergeTarget || type == LevelType::BossPaint;
}

// LevelMutator::ChangeValue does not look at the stage's type, so its caller has to ask here
// first.
bool LevelTypeExtensions::AllowValuesChange(LevelType type) {
    return type != LevelType::BossPaint;
}

std::string_view LevelTypeExtensions::ToString(LevelType type) {
    for (const auto& [entry, name] : kLevelTypeNames) {
        if (entry == type)
            return name;
    }
    // An empty view means the value has no name; callers must test for it.
    return {};
}

std::optional<LevelType> LevelTypeExtensions::FromString(std::string_view name) {
    for (const auto& [entry, entryName] : kLevelTypeNames) {
        if (entryName == name)
            return entry;
    }
    return std::nullopt;
}

}  // namespace CoreMechanic::Map
