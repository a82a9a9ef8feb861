#pragma once
// The SDK the build ships, for developers, testers and players without an advertising account.
//   - Start-up checks the application key (7 lowercase letters) and opens the analytics sink
//     (analytics.db natively, the browser's storage on the web); it is done at once, and its
//     progress is 1 whatever came of it. A bad key or an unusable analytics file is a warning: the
//     game plays on, without advertisements and analytics or without analytics.
//   - The remote game configuration is the remote-config file's (RemoteConfigFile).
//   - Advertisements are placeholders: a full-screen "Advertisement" card (drawn by the UI from
//     Showing()) with a countdown and a close button. A rewarded video closed before the countdown
//     has run out answers false, one closed after it true. Which places have an advertisement, the
//     countdown and the least time between two interstitials are settings (LocalSdkSettings).
//   - Every report is a row of the analytics sink, unless the player has revoked consent
//     (kept in the progress store). Rows about advertisements carry the level of the last level report.
//   - The support page is the settings' support address, opened outside the game by the URL opener
//     given (the desktop's, in a window); without an address or an opener it only says so in the log.
// Times are seconds of the clock given (the frame loop's real time), so a headless run counts frames.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/store/IKeyValueStore.h"

#include "game/services/IAnalyticsSink.h"
#include "game/services/IBrevokSdk.h"
#include "game/services/LocalSdkSettings.h"
#include "game/services/UrlOpener.h"

namespace Services {

class LocalBrevokSdk : public IBrevokSdk {
public:
    // The progress store's key that records a revoked consent (1).
    static constexpr std::string_view ConsentRevokedKey = "AnalyticsConsentRevoked";

    struct Clock {
        // Seconds since some start, never going back.
        std::function<double()> seconds;
        // The wall-clock time of a row; empty: now in UTC, ISO 8601 with milliseconds.
        std::function<std::string()> timestamp;
    };

    enum class AdKind { Interstitial, Rewarded };
    // The advertisement on screen.
    struct ShowingAd {
        AdKind kind = AdKind::Interstitial;
        std::string place;
        double shownAt = 0;
        double countdown = 0;
    };

    // Opens where the rows go, at start-up; throws AnalyticsError when it cannot.
    using AnalyticsOpener = std::function<std::unique_ptr<IAnalyticsSink>()>;

    // `store` (the progress store) must outlive the SDK.
    LocalBrevokSdk(LocalSdkSettings settings, BrevokGameConfig remoteConfig, AnalyticsOpener openAnalytics,
                   Engine::IKeyValueStore& store, Clock clock);
    ~LocalBrevokSdk() override;

    static bool IsValidApplicationKey(std::string_view key);
    static std::string UtcTimestamp();

    void Start(const BrevokConfig& config) override;
    // Started with a valid key: advertisements and analytics are on.
    bool IsStarted() const { return _started; }
    bool RecordsAnalytics() const;

    const BrevokGameConfig& GameConfig() const override { return _remoteConfig; }
    // The configuration fetched at start-up replaces the file's, before the game scene reads it.
    void SetGameConfig(BrevokGameConfig config) { _remoteConfig = std::move(config); }
    // 1 once Start has run, also when it ended in the fallback (a bad key); 0 before.
    float Progress() const override { return _startEnded ? 1.0f : 0.0f; }
    bool IsInitialized() const override { return _started; }

    bool IsInterstitialAvailable(std::string_view place, int countdown) override;
    void ShowInterstitial(std::string_view place, std::function<void()> onClose, int countdown) override;
    bool IsRewardedAvailable(std::string_view place) override;
    void ReportRewardedOffer(std::string_view place, std::string_view extra) override;
    void ShowRewarded(std::string_view place, std::function<void(bool)> onClose) override;

    void ReportLevelStarted(std::string_view tag, int level, int score, std::string_view extra) override;
    void ReportLevelCompleted(std::string_view tag, int level, int score, std::string_view extra) override;
    void ReportLevelRestarted(std::string_view tag, int level, std::string_view extra) override;
    void ReportStageStarted(std::string_view tag, int stage) override;
    void ReportStageCompleted(std::string_view tag, int stage, int score) override;
    void ReportBoardAction(std::string_view event, std::string_view tag, int level, int stage,
                           std::string_view extra) override;
    void CustomRateAppPopup(int rating) override;
    void OpenSupportPage(std::string_view extra) override;

    ConsentApplies DataProtectionApplies() override { return _settings.dataProtection; }
    void RevokeConsent() override;

    // The advertisement card: what is on screen, how long its countdown still runs, and its close
    // button (nothing when no advertisement is shown).
    const std::optional<ShowingAd>& Showing() const { return _showing; }
    double Remaining() const;
    bool IsCountdownOver() const { return _showing && Remaining() <= 0; }
    void CloseAd();

    const LocalSdkSettings& Settings() const { return _settings; }
    // What opens the support page; null (the default, and in a headless run): nothing opens. It must
    // outlive the SDK or be replaced first.
    void SetUrlOpener(IUrlOpener* opener) { _urlOpener = opener; }

private:
    bool HasAdvertisement(std::string_view place) const;
    void Record(AnalyticsRow row);

    LocalSdkSettings _settings;
    BrevokGameConfig _remoteConfig;
    AnalyticsOpener _openAnalytics;
    Engine::IKeyValueStore& _store;
    Clock _clock;
    bool _started = false;
    bool _startEnded = false;
    std::unique_ptr<IAnalyticsSink> _analytics;
    IUrlOpener* _urlOpener = nullptr;

    std::optional<ShowingAd> _showing;
    std::function<void()> _onInterstitialClose;
    std::function<void(bool)> _onRewardedClose;
    std::optional<double> _lastInterstitialAt;
    // The level of the last level report, for rows about advertisements.
    std::string _tag;
    std::optional<int64_t> _level;
};

}  // namespace Services
