#pragma once
// How hard a stage or level is meant to be; a stage's difficulty picks its swipe allowance before the
// skip offer. Shared by stages and levels, so it lives beside them rather than inside Level.

#include <cstdint>

namespace CoreMechanic::Map {

enum class Difficulty : int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
    Satisfy = -1,
};

}  // namespace CoreMechanic::Map
