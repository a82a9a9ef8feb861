#pragma once
// Questions asked about a LevelType (is it a boss, may its block values be shifted) and the text
// names of level types used by the JSON forms.

#include <optional>
#include <string_view>

#include "game/core/map/LevelType.h"

namespace CoreMechanic::Map {

class LevelTypeExtensions {
public:
    // True only for the merge-target and paint bosses; the sticky (and sleepy) boss is not one.
    static bool IsBoss(LevelType type);
    // The mutator may shift block values on every kind but the paint boss.
    static bool AllowValuesChange(LevelType type);

    // "Default", "Lock", ..., "Super"; value 7 is written "BossSticky". Empty for an unknown value.
    static std::string_view ToString(LevelType type);
    // Accepts every name, "BossSleepy" included (it reads as value 7).
    static std::optional<LevelType> FromString(std::string_view name);
};

}  // namespace CoreMechanic::Map
