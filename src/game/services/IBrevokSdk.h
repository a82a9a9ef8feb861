#pragma once
// The advertising and analytics SDK as the game calls it: start-up with the application key and its
// progress, the remote game configuration, interstitials and rewarded videos per place with their
// availability, level and stage reports, the rate-app call, the support page and the data-protection
// consent. The game reaches it only through this interface (BrevokHelper, BrevokApp, the settings
// panels); the build ships the local implementation (LocalBrevokSdk), a network SDK can take its place.
//
// Everything is called on the main thread; a rewarded video's close callback also arrives there,
// later, once the video has closed.

#include <functional>
#include <string>
#include <string_view>

#include "game/services/IGameConfigSource.h"
#include "game/services/IStartupProgress.h"

namespace Services {

// What the SDK is started with: only the application key is set, everything else keeps the SDK's
// own defaults.
struct BrevokConfig {
    std::string applicationKey;
};

// Whether data-protection consent applies to this player.
enum class ConsentApplies { No = 0, Yes = 1, Undetermined = 2 };

class IBrevokSdk : public IGameConfigSource, public IStartupProgress {
public:
    ~IBrevokSdk() override = default;

    // Once, when the application starts.
    virtual void Start(const BrevokConfig& config) = 0;

    virtual bool IsInterstitialAvailable(std::string_view place, int countdown) = 0;
    // Nothing waits for it; `onClose` (may be empty) hears when it has gone.
    virtual void ShowInterstitial(std::string_view place, std::function<void()> onClose, int countdown) = 0;
    virtual bool IsRewardedAvailable(std::string_view place) = 0;
    virtual void ReportRewardedOffer(std::string_view place, std::string_view extra) = 0;
    // `onClose` later receives true when the video was watched to the end, false otherwise.
    virtual void ShowRewarded(std::string_view place, std::function<void(bool)> onClose) = 0;

    virtual void ReportLevelStarted(std::string_view tag, int level, int score, std::string_view extra) = 0;
    virtual void ReportLevelCompleted(std::string_view tag, int level, int score, std::string_view extra) = 0;
    // The player restarted the level's stage (the game's own event).
    virtual void ReportLevelRestarted(std::string_view tag, int level, std::string_view extra) = 0;
    virtual void ReportStageStarted(std::string_view tag, int stage) = 0;
    virtual void ReportStageCompleted(std::string_view tag, int stage, int score) = 0;
    // The player's undo or hint on a board (the game's own events "undo" and "hint"); `extra` is the
    // hint's direction.
    virtual void ReportBoardAction(std::string_view event, std::string_view tag, int level, int stage,
                                   std::string_view extra) = 0;

    // The player's answer of the game's own rate-us popup (0: closed without a rating).
    virtual void CustomRateAppPopup(int rating) = 0;
    virtual void OpenSupportPage(std::string_view extra) = 0;

    virtual ConsentApplies DataProtectionApplies() = 0;
    virtual void RevokeConsent() = 0;
};

}  // namespace Services
