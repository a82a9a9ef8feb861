#pragma once
// The ranges of the levels configuration's numbers, the same for the authored file (refused at start
// outside them) and the remote text (a value outside keeps the authored one, with a warning). Each
// check returns what is wrong in words, or an empty text.

#include <cstdint>
#include <string>

#include "engine/core/Vector2Int.h"

namespace Configs::LevelsConfigRanges {

// Ordinary levels between two special ones, drawn from x to y inclusive: at least one, so that not
// every level is special, and at most a hundred.
constexpr int32_t kSpecialLevelInMin = 1;
constexpr int32_t kSpecialLevelInMax = 100;
// Swipes on a stage before the skip offer: at least one.
constexpr int32_t kSwipesTillRewardMin = 1;
constexpr int32_t kSwipesTillRewardMax = 10000;
// Camera framing factors: the distance divides by them; above 0 and at most this.
constexpr float kFramingMax = 10.0f;

inline std::string CheckSpecialLevelIn(Engine::Vector2Int range) {
    if (range.x < kSpecialLevelInMin || range.y > kSpecialLevelInMax || range.x > range.y)
        return "expected " + std::to_string(kSpecialLevelInMin) +
               " <= x <= y <= " + std::to_string(kSpecialLevelInMax) + ", not {" + std::to_string(range.x) +
               ", " + std::to_string(range.y) + "}";
    return "";
}

inline std::string CheckSwipesTillReward(int32_t swipes) {
    if (swipes < kSwipesTillRewardMin || swipes > kSwipesTillRewardMax)
        return "expected " + std::to_string(kSwipesTillRewardMin) + " to " +
               std::to_string(kSwipesTillRewardMax) + " swipes, not " + std::to_string(swipes);
    return "";
}

inline std::string CheckFraming(float factor) {
    if (!(factor > 0) || !(factor <= kFramingMax))
        return "expected a number above 0 and at most " + std::to_string(static_cast<int>(kFramingMax)) +
               ", not " + std::to_string(factor);
    return "";
}

}  // namespace Configs::LevelsConfigRanges
