#pragma once
// Applies the four texts of the remote game configuration to the configuration they override, at
// start-up. An empty text changes nothing. A text that is not valid for its record is reported as one
// warning that names the field and the parse error; the authored values of that text stay and the
// other texts are applied all the same.

#include "game/configs/AllContentConfig.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/RewardedConfig.h"
#include "game/services/BrevokGameConfig.h"
#include "game/services/RemoteConfigFetch.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace Installers {

class RemoteConfigApplier {
public:
    // The texts that the Apply functions below would ignore, with the reason, in field order; changes
    // nothing and logs nothing. Blank texts are not listed.
    static std::vector<Services::IgnoredRemoteText> IgnoredTexts(const Services::BrevokGameConfig& config);

    // Each returns whether its text was applied.
    static bool ApplySettings(const Services::BrevokGameConfig& config, Services::Settings& settings);
    static bool ApplyLevels(const Services::BrevokGameConfig& config, Configs::LevelsConfig& levelsConfig,
                            const Configs::AllContentConfig& allContentConfig);
    static bool ApplyLevelAnimations(const Services::BrevokGameConfig& config,
                                     Configs::LevelAnimationsConfig& levelAnimationsConfig);
    static bool ApplyRewarded(const Services::BrevokGameConfig& config,
                              Configs::RewardedConfig& rewardedConfig,
                              const Themes::ThemesConfig& themesConfig,
                              const Configs::AllContentConfig& allContentConfig);
};

}  // namespace Installers
