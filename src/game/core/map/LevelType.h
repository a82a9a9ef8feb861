#pragma once
// The kind of a stage or level: which obstacle it introduces, which boss it is, or a mix (Super).
// The values are stored in level files and remote data; BossSleepy and BossSticky are one kind.

#include <cstdint>

namespace CoreMechanic::Map {

enum class LevelType : int32_t {
    Default = 0,
    Magnet = 1,
    MovingWall = 2,
    Lock = 3,
    MathGate = 4,
    BossMergeTarget = 5,
    BossPaint = 6,
    BossSticky = 7,
    BossSleepy = 7,
    Super = -1,
};

}  // namespace CoreMechanic::Map
