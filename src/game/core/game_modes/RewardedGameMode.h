#pragma once
// The turn at a bonus slot: offers the next bonus pack for a rewarded video (when the settings ask for
// an offer and no pack is in progress) and, once accepted, plays its levels in the pack's own theme
// with the bonus progress bar, then brings the previous theme back. A declined pack is skipped. Either
// way the main sequence moves past the bonus slot and the next turn is the default mode's.
//
// A pack in progress survives a restart of the app ("RewardedIsActive"): the next start reaches the
// bonus slot again and the pack goes on where it stopped, without an offer or an entrance animation.
// A pack that hands out no level (a replayed pack none of whose levels may be replayed) is passed
// over with a log line, as if it had been offered and declined, without an offer.
//
// Store commits: a decline (the analytics correction, the skipped pack, the slot) is one commit; the
// end of a pack's last level, its records and the move past the slot are one commit, so a killed
// process never finds a finished pack still marked as in progress.

#include <memory>

#include "game/configs/LevelAnimationsConfig.h"
#include "game/configs/Rewarded.h"
#include "game/core/game_modes/GameMode.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"

namespace CoreMechanic::GameModes {

class RewardedGameMode : public GameMode {
public:
    // Every collaborator must outlive the mode.
    RewardedGameMode(Services::Settings& settings, RewardedProvider& rewardedProvider,
                     LevelProvider& levelProvider, const Configs::LevelAnimationsConfig& animationsConfig,
                     CoreMechanic::LevelManager& levelManager, CoreMechanic::UIManager& uiManager,
                     Themes::ThemeAnimatorOf themeAnimators);

    GameModeType Type() const override { return GameModeType::Rewarded; }
    // Plays the current pack's turn; always yields Default.
    Engine::Task<GameModeType> Play(Engine::CancellationToken ct) override;
    Engine::Task<> PlayRewarded(std::shared_ptr<Configs::Rewarded> rewarded, Engine::CancellationToken ct);
    // Leaves a pack: the bonus bar goes, the slot is passed, with force the rest of the pack too, and
    // the previous theme comes back.
    Engine::Task<> End(bool force) override;

    const std::shared_ptr<Themes::Theme>& PreviousTheme() const { return _previousTheme; }

    // The turn was ended from outside while it played a pack (a developer jump): what the pack put on
    // screen goes (the bonus bar, the analytics' bonus tag) and the previous theme comes back. The
    // stored state is left to the caller. Nothing when no pack was being played.
    void Abandon();

private:
    // The pack was declined or has no level: skipped, the slot passed, the progress bar updated.
    void SkipPack(const std::shared_ptr<Configs::Rewarded>& rewarded, bool declined);
    Engine::Task<> AwaitHide(bool animate, Engine::CancellationToken ct);

    RewardedProvider& _rewardedProvider;
    LevelProvider& _levelProvider;
    const Configs::LevelAnimationsConfig& _animationsConfig;
    std::shared_ptr<Themes::Theme> _previousTheme;
    // A pack's levels (or its end) are being played by a turn.
    bool _playing = false;
};

}  // namespace CoreMechanic::GameModes
