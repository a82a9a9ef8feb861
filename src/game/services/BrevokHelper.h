#pragma once
// The game's one wrapper around the advertising and analytics SDK. It listens to the level manager:
// it reports levels and stages (tagged "DefaultLevel", or "BonusLevel" while a bonus pack is played,
// with the level type and name as extra text), decides at every advertisement place whether an
// interstitial may be asked for and under which place, shows rewarded videos for the skip button and
// the bonus offer, and shows the rate-us panel once the player has played enough.
//
// Subscriptions, made in the constructor in this order: LevelStarted; LevelHidden (rate-us, only while
// it has never been answered); StageStarted, StageCompleted; LevelCompleted, Restarted, AdPlaceReached.
//
// Interstitials: none below analytics level 5. The place is "ad_interstitial_afterWin" until the
// player restarts, then "ad_interstitial_afterRestart" until the next completed level. Premium levels
// raise no advertisement place at all. How often one is really shown is the SDK's decision.
//
// Saved: "IsRateUsShown" (1 once the rate-us panel has been answered or closed).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

#include "game/core/LevelManager.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/game_ui/IUIFactory.h"
#include "game/services/IBrevokSdk.h"
#include "game/services/RewardedType.h"

namespace Services {

class BrevokHelper {
public:
    using RewardedType = Services::RewardedType;

    static constexpr int LevelsTillPopup = 4;
    // Interstitials start at this analytics level.
    static constexpr int LevelsTillInterstitial = 5;
    // The rate-us panel waits this long after the game scene was loaded.
    static constexpr double SecondsTillPopup = 5;
    static constexpr std::string_view DefaultLevelTag = "DefaultLevel";
    static constexpr std::string_view BonusLevelTag = "BonusLevel";
    static constexpr std::string_view IsRateUsShownKey = "IsRateUsShown";

    // `secondsSinceLoad`: game time since the game scene was loaded. Every collaborator must outlive
    // the helper.
    BrevokHelper(CoreMechanic::LevelManager& levelManager, CoreMechanic::LevelProvider& levelProvider,
                 CoreMechanic::RewardedLevelProvider& rewardedProvider, GameUI::IUIFactory& uiFactory,
                 IBrevokSdk& sdk, std::function<double()> secondsSinceLoad);
    ~BrevokHelper();
    BrevokHelper(const BrevokHelper&) = delete;
    BrevokHelper& operator=(const BrevokHelper&) = delete;

    // Shows a rewarded video for the skip button or the bonus offer. `onClose` hears false at once
    // when there is none, else the SDK's answer when the video closes. std::out_of_range naming "type"
    // for another type.
    void ShowRewarded(std::function<void(bool)> onClose, RewardedType type);
    void ShowInterstitial();
    bool IsInterstitialAvailable(std::string_view placement);

    // A bonus pack is being played (the rewarded game mode marks its start and end).
    static void BeginRewarded() { _isRewarded = true; }
    static void EndRewarded() { _isRewarded = false; }
    static bool IsRewarded() { return _isRewarded; }

    static std::string_view GetTag() { return _isRewarded ? BonusLevelTag : DefaultLevelTag; }
    // "<level type> <level name>", inside a pack "<level type> <pack name> / <level name>".
    std::string GetLevelInfo() const;

    static bool IsRateUsShown();
    static void SetIsRateUsShown(bool shown);

    // The place the next interstitial would be asked for under.
    const std::string& Placement() const { return _placement; }

    // Event handlers.
    void TrackLevelStarted();
    void LevelCompleted();
    void TrackStageStarted(int stage);
    void TrackStageCompleted(int stage);
    void Restarted();
    void ShowRatePopUp();
    // An undo ("undo") or a hint shown ("hint", extra: its direction) on the current stage.
    void TrackBoardAction(std::string_view event, std::string_view extra);

private:
    static inline bool _isRewarded = false;

    CoreMechanic::LevelProvider& _levelProvider;
    CoreMechanic::LevelManager& _levelManager;
    GameUI::IUIFactory& _uiFactory;
    CoreMechanic::RewardedLevelProvider& _rewardedProvider;
    IBrevokSdk& _sdk;
    std::function<double()> _secondsSinceLoad;
    std::string _placement;
    std::shared_ptr<GameUI::IRateUsUI> _rateUs;

    Engine::SubscriptionHandle _levelStarted;
    Engine::SubscriptionHandle _levelHidden;
    Engine::SubscriptionHandle _stageStarted;
    Engine::SubscriptionHandle _stageCompleted;
    Engine::SubscriptionHandle _levelCompleted;
    Engine::SubscriptionHandle _restarted;
    Engine::SubscriptionHandle _adPlaceReached;
    Engine::SubscriptionHandle _rateUsClosed;
    Engine::SubscriptionHandle _rateUsRated;
};

}  // namespace Services
