#pragma once
// The remote game configuration the game's SDK layer supplies: four JSON texts that override the
// authored settings, levels configuration, level-animation timings and bonus-pack list at start-up.
// An empty text means no override.

#include <string>

namespace Services {

struct BrevokGameConfig {
    std::string settings;
    std::string levelsConfig;
    std::string levelAnimationsConfig;
    std::string rewardedConfig;
};

}  // namespace Services
