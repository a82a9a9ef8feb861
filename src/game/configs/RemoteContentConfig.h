#pragma once
// Applies the remote levels and bonus-pack texts at start-up, before any level provider exists. The
// composition root calls, in this order: ApplyLevelsConfig, then the level-animations text, then
// ApplyRewardedConfig, then instantiates the platform. An absent or blank text keeps the authored
// values silently; a text that is not valid JSON or has a member of the wrong type is reported in the
// log and ignored as a whole, never half applied.

#include <string_view>

#include "game/configs/AllContentConfig.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/RewardedConfig.h"
#include "game/themes/ThemesConfig.h"

namespace Configs {

class RemoteContentConfig {
public:
    // Read the text as Apply does, nested lists included, and change nothing: ConfigFormatError for a
    // text that Apply would ignore. A blank text passes.
    static void CheckLevelsConfig(std::string_view text);
    static void CheckRewardedConfig(std::string_view text);

    // Reads the levels text, resolves its two group lists against the catalogue and applies it to
    // levelsConfig. Returns whether it was applied.
    static bool ApplyLevelsConfig(std::string_view text, LevelsConfig& levelsConfig,
                                  const AllContentConfig& allContentConfig);

    // Reads the bonus-pack text and lets rewardedConfig resolve it. Returns whether it was read.
    static bool ApplyRewardedConfig(std::string_view text, RewardedConfig& rewardedConfig,
                                    const Themes::ThemesConfig& themesConfig,
                                    const AllContentConfig& allContentConfig);
};

}  // namespace Configs
