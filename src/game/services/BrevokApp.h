#pragma once
// The SDK's start-up settings of the build, and its start: the application key (a setting of the
// settings file, never a constant of the code) and the four advertisement places the game uses.

#include <string_view>

#include "game/services/IBrevokSdk.h"
#include "game/services/LocalSdkSettings.h"

namespace Services {

class BrevokApp {
public:
    static constexpr std::string_view AD_INTERSTITIAL_AFTERWIN = "ad_interstitial_afterWin";
    static constexpr std::string_view AD_INTERSTITIAL_AFTERRESTART = "ad_interstitial_afterRestart";
    static constexpr std::string_view AD_REWARDED_SKIP = "ad_rewarded_skip";
    static constexpr std::string_view AD_REWARDED_BONUS_LEVEL = "ad_rewarded_bonus_level";
    static constexpr std::string_view AD_REWARDED_HINT = "ad_rewarded_hint";

    // Once, when the application starts: a configuration with only the application key set, and the
    // SDK started with it.
    static void Init(IBrevokSdk& sdk, const LocalSdkSettings& settings) {
        BrevokConfig config;
        config.applicationKey = settings.applicationKey;
        sdk.Start(config);
    }
};

}  // namespace Services
