#pragma once
// What happened in one step of a swipe, counted by the penetration pass and turned into haptics and
// sound by EntitiesManager::GiveFeedback.

#include <cstdint>

namespace CoreMechanic {

struct SwipeFeedback {
    int32_t Merge = 0;     // merges made
    int32_t MathGate = 0;  // arithmetic gates passed
    int32_t Lock = 0;      // locks opened

    bool operator==(const SwipeFeedback&) const = default;
};

}  // namespace CoreMechanic
