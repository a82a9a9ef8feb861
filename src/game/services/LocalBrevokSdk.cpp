/*
 * Keeps at most one placeholder advertisement as plain state and turns the game's reports into
 * rows of the analytics sink. Start comes first: until it has accepted a key, no place offers an
 * advertisement and Record drops its rows. Showing an advertisement only stores its place, the
 * clock reading and the caller's callback; nothing here ticks, so the card stays until CloseAd
 * writes its row and answers the caller. ReportLevelStarted leaves its tag and level behind for
 * later rows that are given none.
 */
#include "game/services/LocalBrevokSdk.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace Services {

namespace {

constexpr size_t kApplicationKeyLength = 7;

}  // namespace

LocalBrevokSdk::LocalBrevokSdk(LocalSdkSettings settings, BrevokGameConfig remoteConfig,
                               AnalyticsOpener openAnalytics, Engine::IKeyValueStore& store, Clock clock)
    : _settings(std::move(settings)),
      _remoteConfig(std::move(remoteConfig)),
      _openAnalytics(std::move(openAnalytics)),
      _store(store),
      _clock(std::move(clock)) {
    // The seconds clock has no fallback, unlike the timestamp: countdown and interval are both
    // computed from it, and calling an empty std::function would throw in the middle of play. The
    // checks read the members because the parameters have already been moved from.
    if (!_clock.seconds)
        throw std::invalid_argument("LocalBrevokSdk: a clock is needed");
    if (!_openAnalytics)
        throw std::invalid_argument("LocalBrevokSdk: a way to open the analytics is needed");
    if (!_clock.timestamp)
        _clock.timestamp = &LocalBrevokSdk::UtcTimestamp;
}

LocalBrevokSdk::~LocalBrevokSdk() = default;

bool LocalBrevokSdk::IsValidApplicationKey(std::string_view key) {
    if (key.size() != kApplicationKeyLength)
        return false;
    for (char c : key)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

std::string LocalBrevokSdk::UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part below a second: 1234567 ms since the epoch leaves 567, and the
    // text becomes 1970-01-01T00:20:34.567Z.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    // Writes over strftime's terminator, 19 characters in, and pads to three digits so that 7 ms
    // reads .007.
    std::snprintf(buffer + length, sizeof buffer - length, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

void LocalBrevokSdk::Start(const BrevokConfig& config) {
    // A second call does nothing, even after a bad key, so the sink is opened at most once per
    // object.
    if (_startEnded)
        return;
    // Whatever comes of it, the start is over: the loading screen goes on to the game.
    _startEnded = true;
    // The key itself is never written anywhere: it is a secret of the build.
    if (!IsValidApplicationKey(config.applicationKey)) {
        Engine::Log::Warning(
            "advertising SDK: the application key in the settings file is not 7 lowercase letters; "
            "no advertisements and no analytics this run");
        return;
    }
    try {
        _analytics = _openAnalytics();
    } catch (const AnalyticsError& error) {
        Engine::Log::Warning(std::string("advertising SDK: analytics are off this run: ") + error.what());
    }
    // Also reached when the sink failed to open: _analytics is then null, so advertisements run
    // while RecordsAnalytics stays false.
    _started = true;
}

bool LocalBrevokSdk::RecordsAnalytics() const {
    // Consent is read from the store for each row, so a revocation counts from the next report on,
    // without a restart.
    return _started && _analytics && _store.GetInt(ConsentRevokedKey, 0) != 1;
}

void LocalBrevokSdk::Record(AnalyticsRow row) {
    if (!RecordsAnalytics())
        return;
    // Stamped here for every row, which is why the reports leave the time empty.
    row.time = _clock.timestamp();
    try {
        _analytics->Append(row);
    } catch (const AnalyticsError& error) {
        // A report that cannot be kept never stops the game.
        Engine::Log::Warning(std::string("advertising SDK: ") + error.what());
    }
}

bool LocalBrevokSdk::HasAdvertisement(std::string_view place) const {
    // While one advertisement is up every place answers no, which keeps a second one from
    // overwriting the first one's callback.
    return _started && !_showing && _settings.IsPlaceAvailable(place);
}

bool LocalBrevokSdk::IsInterstitialAvailable(std::string_view place, int countdown) {
    (void)countdown;  // the placeholder's own countdown is a setting
    if (!HasAdvertisement(place))
        return false;
    // Measured from start to start, and the first one need not wait. With an interval of 30 and
    // the last shown at 100, 129 is refused and 130 allowed. Rewarded videos neither obey nor move
    // this mark.
    return !_lastInterstitialAt ||
           _clock.seconds() - *_lastInterstitialAt >= _settings.interstitialIntervalSeconds;
}

void LocalBrevokSdk::ShowInterstitial(std::string_view place, std::function<void()> onClose, int countdown) {
    // A refused interstitial drops onClose without calling it, so a caller must not wait for it;
    // ShowRewarded does answer a refusal.
    if (!IsInterstitialAvailable(place, countdown))
        return;
    const double now = _clock.seconds();
    _lastInterstitialAt = now;
    _showing = ShowingAd{AdKind::Interstitial, std::string(place), now, _settings.adCountdownSeconds};
    _onInterstitialClose = std::move(onClose);
}

bool LocalBrevokSdk::IsRewardedAvailable(std::string_view place) {
    return HasAdvertisement(place);
}

void LocalBrevokSdk::ReportRewardedOffer(std::string_view place, std::string_view extra) {
    AnalyticsRow row;
    row.event = "rewardedOffer";
    row.tag = _tag;
    row.level = _level;
    row.info = std::string(extra);
    row.place = std::string(place);
    Record(std::move(row));
}

void LocalBrevokSdk::ShowRewarded(std::string_view place, std::function<void(bool)> onClose) {
    if (!IsRewardedAvailable(place)) {
        // The refusal is answered inside this call, before ShowRewarded returns.
        if (onClose)
            onClose(false);
        return;
    }
    _showing =
        ShowingAd{AdKind::Rewarded, std::string(place), _clock.seconds(), _settings.adCountdownSeconds};
    _onRewardedClose = std::move(onClose);
}

double LocalBrevokSdk::Remaining() const {
    if (!_showing)
        return 0;
    // Worked out from the clock on demand: shown at 100 with a countdown of 5, 2 seconds are left
    // at 103, and at 106 the -1 becomes 0.
    const double left = _showing->countdown - (_clock.seconds() - _showing->shownAt);
    return left > 0 ? left : 0;
}

void LocalBrevokSdk::CloseAd() {
    if (!_showing)
        return;
    const ShowingAd closed = *_showing;
    // Must be asked before the reset below, since without a shown advertisement IsCountdownOver is
    // false and every video would count as closed early.
    const bool watched = IsCountdownOver();
    std::function<void()> onInterstitialClose = std::move(_onInterstitialClose);
    std::function<void(bool)> onRewardedClose = std::move(_onRewardedClose);
    // A moved-from std::function may still hold something, so both are emptied explicitly, and
    // before the callbacks, which may store new ones.
    _onInterstitialClose = {};
    _onRewardedClose = {};
    // Cleared before the callbacks: one of them may ask for the next advertisement.
    _showing.reset();

    AnalyticsRow row;
    row.event = "adShown";
    row.tag = _tag;
    row.level = _level;
    row.place = closed.place;
    if (closed.kind == AdKind::Interstitial)
        row.info = "interstitial";
    else
        row.info = watched ? "rewarded watched" : "rewarded closed early";
    // Written before the callback runs, so it precedes any report the callback makes, such as the
    // start of the next level.
    Record(std::move(row));

    if (closed.kind == AdKind::Interstitial) {
        if (onInterstitialClose)
            onInterstitialClose();
    } else if (onRewardedClose) {
        onRewardedClose(watched);
    }
}

void LocalBrevokSdk::ReportLevelStarted(std::string_view tag, int level, int score, std::string_view extra) {
    // Remembered even when the row itself is dropped. The completed and restarted reports do not
    // touch these two.
    _tag = std::string(tag);
    _level = level;
    // The values follow the member order of AnalyticsRow: time, event, tag, level, stage, score,
    // info, place.
    Record({"", "levelStarted", std::string(tag), level, std::nullopt, score, std::string(extra), ""});
}

void LocalBrevokSdk::ReportLevelCompleted(std::string_view tag, int level, int score,
                                          std::string_view extra) {
    Record({"", "levelCompleted", std::string(tag), level, std::nullopt, score, std::string(extra), ""});
}

void LocalBrevokSdk::ReportLevelRestarted(std::string_view tag, int level, std::string_view extra) {
    Record(
        {"", "levelRestarted", std::string(tag), level, std::nullopt, std::nullopt, std::string(extra), ""});
}

void LocalBrevokSdk::ReportStageStarted(std::string_view tag, int stage) {
    // The caller gives no level, so it comes from the last ReportLevelStarted and is absent before
    // the first one.
    Record({"", "stageStarted", std::string(tag), _level, stage, std::nullopt, "", ""});
}

void LocalBrevokSdk::ReportStageCompleted(std::string_view tag, int stage, int score) {
    Record({"", "stageCompleted", std::string(tag), _level, stage, score, "", ""});
}

void LocalBrevokSdk::ReportBoardAction(std::string_view event, std::string_view tag, int level, int stage,
                                       std::string_view extra) {
    Record({"", std::string(event), std::string(tag), level, stage, std::nullopt, std::string(extra), ""});
}

void LocalBrevokSdk::CustomRateAppPopup(int rating) {
    // The rating travels in the score column; a 0 is recorded like any other answer.
    Record({"", "rateApp", _tag, _level, std::nullopt, rating, "", ""});
}

void LocalBrevokSdk::OpenSupportPage(std::string_view extra) {
    // Recorded before the address is looked at, so the request is kept even when nothing opens.
    Record({"", "supportPage", _tag, _level, std::nullopt, std::nullopt, std::string(extra), ""});
    const std::string& url = _settings.supportUrl;
    if (url.empty()) {
        Engine::Log::Info(
            "support page: no support address is configured (sdk.supportUrl in settings.json), nothing "
            "opens");
        return;
    }
    if (_urlOpener == nullptr) {
        Engine::Log::Info("support page: " + Engine::Net::DescribeUrl(url) +
                          " (nothing opens without a window)");
        return;
    }
    _urlOpener->Open(url);
}

void LocalBrevokSdk::RevokeConsent() {
    // Rows already kept stay as they are; this only stops new ones, and nothing in this class sets
    // the switch back.
    _store.SetInt(ConsentRevokedKey, 1);
}

}  // namespace Services
