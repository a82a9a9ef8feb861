#pragma once
// What a rewarded video is for: skipping the current stage, or unlocking a bonus pack.

#include <cstdint>

namespace Services {

enum class RewardedType : int32_t { Skip = 0, BonusLevel = 1, Hint = 2 };

}  // namespace Services
