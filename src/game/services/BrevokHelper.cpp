/*
 * Turns level manager events into SDK reports and advertisement requests. The constructor
 * subscribes the handlers, and each one reads the current level, stage or pack when it runs.
 * Restarted and LevelCompleted set the placement that ShowInterstitial later uses, so the order of
 * these events decides the place. The tag and the choice of level provider both follow the static
 * rewarded flag, which is shared by every helper.
 */
#include "game/services/BrevokHelper.h"

#include <stdexcept>
#include <utility>

#include "game/core/helpers/Stats.h"
#include "game/core/map/LevelTypeExtensions.h"
#include "game/services/BrevokApp.h"

namespace Services {

BrevokHelper::BrevokHelper(CoreMechanic::LevelManager& levelManager,
                           CoreMechanic::LevelProvider& levelProvider,
                           CoreMechanic::RewardedLevelProvider& rewardedProvider,
                           GameUI::IUIFactory& uiFactory, IBrevokSdk& sdk,
                           std::function<double()> secondsSinceLoad)
    : _levelProvider(levelProvider),
      _levelManager(levelManager),
      _uiFactory(uiFactory),
      _rewardedProvider(rewardedProvider),
      _sdk(sdk),
      _secondsSinceLoad(std::move(secondsSinceLoad)) {
    _placement = std::string(BrevokApp::AD_INTERSTITIAL_AFTERWIN);
    _levelStarted = levelManager.LevelStarted.Subscribe([this] { TrackLevelStarted(); });
    // Once the saved flag is set there is no subscription at all, and _levelHidden stays an empty
    // handle.
    if (!IsRateUsShown())
        _levelHidden = levelManager.LevelHidden.Subscribe([this] { ShowRatePopUp(); });
    _stageStarted = levelManager.StageStarted.Subscribe([this](int stage) { TrackStageStarted(stage); });
    _stageCompleted =
        levelManager.StageCompleted.Subscribe([this](int stage) { TrackStageCompleted(stage); });
    _levelCompleted = levelManager.LevelCompleted.Subscribe([this] { LevelCompleted(); });
    _restarted = levelManager.Restarted.Subscribe([this] { Restarted(); });
    _adPlaceReached = levelManager.AdPlaceReached.Subscribe([this] { ShowInterstitial(); });
}

// The handlers capture `this`, so each must be removed before the helper goes; the level manager
// must still exist here.
BrevokHelper::~BrevokHelper() {
    _levelManager.LevelStarted.Unsubscribe(_levelStarted);
    _levelManager.LevelHidden.Unsubscribe(_levelHidden);
    _levelManager.StageStarted.Unsubscribe(_stageStarted);
    _levelManager.StageCompleted.Unsubscribe(_stageCompleted);
    _levelManager.LevelCompleted.Unsubscribe(_levelCompleted);
    _levelManager.Restarted.Unsubscribe(_restarted);
    _levelManager.AdPlaceReached.Unsubscribe(_adPlaceReached);
    // Set only while a rate-us panel is held, whose two handlers also point at this helper.
    if (_rateUs) {
        _rateUs->Closed().Unsubscribe(_rateUsClosed);
        _rateUs->Rated().Unsubscribe(_rateUsRated);
    }
}

bool BrevokHelper::IsRateUsShown() {
    return CoreMechanic::Stats::Store().GetInt(IsRateUsShownKey, 0) == 1;
}

void BrevokHelper::SetIsRateUsShown(bool shown) {
    CoreMechanic::Stats::Store().SetInt(IsRateUsShownKey, shown ? 1 : 0);
}

std::string BrevokHelper::GetLevelInfo() const {
    const std::shared_ptr<CoreMechanic::Map::Level> level =
        _isRewarded ? _rewardedProvider.CurrentLevel() : _levelProvider.CurrentLevel();
    // With no current level the report carries an empty text instead of failing.
    if (!level)
        return "";
    std::string info(CoreMechanic::Map::LevelTypeExtensions::ToString(level->LevelType()));
    info += " ";
    if (_isRewarded) {
        // Without a current pack the text simply leaves out the pack name and its slash.
        if (const std::shared_ptr<Configs::Rewarded> pack = _rewardedProvider.Current())
            info += pack->Name() + " / ";
    }
    return info + level->Name();
}

void BrevokHelper::TrackLevelStarted() {
    _sdk.ReportLevelStarted(GetTag(), CoreMechanic::Stats::AnalyticsLevel(), 0, GetLevelInfo());
}

void BrevokHelper::LevelCompleted() {
    _sdk.ReportLevelCompleted(GetTag(), CoreMechanic::Stats::AnalyticsLevel(), 0, GetLevelInfo());
    // Ends the effect of an earlier restart: advertisement places reached from here on ask under
    // the after-win place again.
    _placement = std::string(BrevokApp::AD_INTERSTITIAL_AFTERWIN);
}

void BrevokHelper::TrackStageStarted(int stage) {
    _sdk.ReportStageStarted(GetTag(), stage);
}

void BrevokHelper::TrackStageCompleted(int stage) {
    _sdk.ReportStageCompleted(GetTag(), stage, 0);
}

void BrevokHelper::Restarted() {
    _sdk.ReportLevelRestarted(GetTag(), CoreMechanic::Stats::AnalyticsLevel(), GetLevelInfo());
    // Kept until the next completed level: every advertisement place of a restarted level uses it.
    _placement = std::string(BrevokApp::AD_INTERSTITIAL_AFTERRESTART);
}

void BrevokHelper::TrackBoardAction(std::string_view event, std::string_view extra) {
    _sdk.ReportBoardAction(event, GetTag(), CoreMechanic::Stats::AnalyticsLevel(),
                           _levelManager.CurrentStage(), extra);
}

bool BrevokHelper::IsInterstitialAvailable(std::string_view placement) {
    // Level 4 is refused without asking the SDK; from level 5 on the SDK decides.
    if (CoreMechanic::Stats::AnalyticsLevel() < LevelsTillInterstitial)
        return false;
    return _sdk.IsInterstitialAvailable(placement, 0);
}

void BrevokHelper::ShowInterstitial() {
    if (IsInterstitialAvailable(_placement))
        _sdk.ShowInterstitial(_placement, {}, 0);
}

// Maps the type to its place, checks that a video is available, then hands onClose to the SDK. An
// unknown type throws before the SDK is touched.
void BrevokHelper::ShowRewarded(std::function<void(bool)> onClose, RewardedType type) {
    std::string_view place;
    switch (type) {
        case RewardedType::Skip:
            place = BrevokApp::AD_REWARDED_SKIP;
            break;
        case RewardedType::BonusLevel:
            place = BrevokApp::AD_REWARDED_BONUS_LEVEL;
            break;
        case RewardedType::Hint:
            place = BrevokApp::AD_REWARDED_HINT;
            break;
        default:
            throw std::out_of_range("type: no rewarded video of type " +
                                    std::to_string(static_cast<int32_t>(type)));
    }
    // onClose is called before this method returns, so a caller must be ready for its answer
    // during the call. An empty onClose is allowed here.
    if (!_sdk.IsRewardedAvailable(place)) {
        if (onClose)
            onClose(false);
        return;
    }
    // The offer is reported only when a video is available, and before it is shown. A missing pack
    // or theme gives an empty theme name.
    if (type == RewardedType::BonusLevel) {
        const std::shared_ptr<Configs::Rewarded> pack = _rewardedProvider.Current();
        const std::string theme = pack && pack->Theme() ? pack->Theme()->name : std::string();
        _sdk.ReportRewardedOffer(place, theme);
    }
    _sdk.ShowRewarded(place, std::move(onClose));
}

void BrevokHelper::ShowRatePopUp() {
    // Both limits must be met: level 4 after 5 seconds passes, level 3 after a minute does not.
    // Returning here keeps the subscription, so the next hidden level tries again.
    if (CoreMechanic::Stats::AnalyticsLevel() < LevelsTillPopup || _secondsSinceLoad() < SecondsTillPopup)
        return;
    std::shared_ptr<GameUI::IRateUsUI> panel = _uiFactory.GetRateUs();
    // Without a rate-us panel there is nothing to show yet: ask again at the next place.
    if (!panel)
        return;
    // Held before subscribing, because the Closed handler works through _rateUs and the destructor
    // uses it to tell whether handlers remain to be removed.
    _rateUs = panel;
    _rateUsClosed = panel->Closed().Subscribe([this] {
        if (_rateUs) {
            _rateUs->Rated().Unsubscribe(_rateUsRated);
            _rateUs->Closed().Unsubscribe(_rateUsClosed);
        }
        _rateUs = nullptr;
    });
    _rateUsRated = panel->Rated().Subscribe([this](int rate) {
        // The rating is reported and the flag saved before the panel is hidden.
        _sdk.CustomRateAppPopup(rate);
        SetIsRateUsShown(true);
        // The local copy keeps the panel alive through Hide, even if that raises Closed and the
        // handler above clears _rateUs.
        if (std::shared_ptr<GameUI::IRateUsUI> held = _rateUs)
            held->Hide();
    });
    // At most once per run; once answered, "IsRateUsShown" keeps it away in later runs.
    _levelManager.LevelHidden.Unsubscribe(_levelHidden);
    // Cleared so that the destructor does not pass on a handle that was already unsubscribed.
    _levelHidden = {};
}

}  // namespace Services
