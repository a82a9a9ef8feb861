#pragma once
// The local SDK's settings, the "sdk" member of the settings file (assets/settings.json):
//   {"applicationKey": "abcdefg",          the SDK's application key (7 lowercase letters)
//    "dataProtection": "doesNotApply",     "doesNotApply" (default), "applies" or "undetermined"
//    "adCountdownSeconds": 5,              how long an advertisement runs before it counts as seen (0-60)
//    "interstitialIntervalSeconds": 30,    the least time between the starts of two interstitials (0-3600)
//    "places": {"ad_interstitial_afterWin": true, ...},  places with an advertisement; absent: all
//    "supportUrl": "https://..."}          the support page (http or https); absent or "": none
// Absent members keep the defaults. The key is a secret of the build: it is never written to a log.

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/services/IBrevokSdk.h"

namespace Services {

struct LocalSdkSettings {
    static constexpr double kMaxAdCountdownSeconds = 60;
    static constexpr double kMaxInterstitialIntervalSeconds = 3600;

    std::string applicationKey;
    ConsentApplies dataProtection = ConsentApplies::No;
    double adCountdownSeconds = 5;
    double interstitialIntervalSeconds = 30;
    // Availability by place; an empty map makes every place available.
    std::map<std::string, bool, std::less<>> places;
    // --no-ads: no place has an advertisement.
    bool noAds = false;
    // The address the support page opens; empty: the game has no support page.
    std::string supportUrl;

    bool IsPlaceAvailable(std::string_view place) const;

    // Reads the "sdk" member of an object (absent: the defaults). Throws std::invalid_argument naming
    // the member for a wrong type, a time outside its range or a support address that is not http or https.
    static LocalSdkSettings FromJson(const nlohmann::json& settingsFile);
    // Reads the settings file; throws std::runtime_error naming the file and member.
    static LocalSdkSettings Load(const std::filesystem::path& file);
};

}  // namespace Services
