/*
 * Takes one bonus pack from offer to farewell. Play hands the provider's current pack to
 * PlayRewarded, which either leaves through SkipPack or marks the pack active, swaps the theme,
 * plays the levels with the inherited loop and then undoes the screen changes. Two flags track
 * progress: the stored active flag decides whether a pack is offered or resumed, while _playing
 * lives in memory and tells Abandon whether there is anything to undo. Abandon and End are the
 * exits from outside; of the two, End also moves the slot on.
 */
#include "game/core/game_modes/RewardedGameMode.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/helpers/Stats.h"
#include "game/services/BrevokHelper.h"

namespace CoreMechanic::GameModes {

RewardedGameMode::RewardedGameMode(Services::Settings& settings, RewardedProvider& rewardedProvider,
                                   LevelProvider& levelProvider,
                                   const Configs::LevelAnimationsConfig& animationsConfig,
                                   CoreMechanic::LevelManager& levelManager,
                                   CoreMechanic::UIManager& uiManager, Themes::ThemeAnimatorOf themeAnimators)
    : GameMode(levelManager, uiManager, settings, std::move(themeAnimators)),
      _rewardedProvider(rewardedProvider),
      _levelProvider(levelProvider),
      _animationsConfig(animationsConfig) {}

Engine::Task<GameModeType> RewardedGameMode::Play(Engine::CancellationToken ct) {
    co_await PlayRewarded(_rewardedProvider.Current(), ct);
    co_return GameModeType::Default;
}

// A null pack is allowed only with declined false, because the declined branch reads its level
// count: declining a pack of 5 levels raises the offset by 5.
void RewardedGameMode::SkipPack(const std::shared_ptr<Configs::Rewarded>& rewarded, bool declined) {
    Stats::Atomically([&] {
        if (declined) {
            Stats::SetLevelsOffset(Stats::LevelsOffset() + static_cast<int32_t>(rewarded->Levels().size()));
            _rewardedProvider.SkipRewarded();
        } else {
            // Logs why and moves on to the next pack; no level counts as played.
            _rewardedProvider.PassOver();
        }
        RewardedProvider::SetIsActive(false);
        // Tested first, as MoveNext would otherwise count a level nobody played when the sequence
        // is not at a bonus slot.
        if (_levelProvider.IsBonusSlot())
            _levelProvider.MoveNext();
    });
    UIManager.UpdateProgressBar();
}

Engine::Task<> RewardedGameMode::AwaitHide(bool animate, Engine::CancellationToken ct) {
    Engine::Task<> hide = LevelManager.Hide(false, animate);
    if (hide.IsCompleted()) {
        hide.Result();
        co_return;
    }
    // The wait polls through a pointer because the task itself must stay here, to be read or let
    // go afterwards.
    const Engine::Task<>* running = &hide;
    try {
        co_await Engine::WaitUntil([running] { return running->IsCompleted(); }, ct);
    } catch (const Engine::OperationCanceledError&) {
        // The slide goes on by itself; only the wait for it is abandoned.
        hide.Forget();
        throw;
    }
    hide.Result();
}

Engine::Task<> RewardedGameMode::PlayRewarded(std::shared_ptr<Configs::Rewarded> rewarded,
                                              Engine::CancellationToken ct) {
    // Nothing to offer: no pack at all, or one without a level that may be played.
    if (!rewarded || !_rewardedProvider.HasPlayableLevel()) {
        SkipPack(rewarded, false);
        co_return;
    }

    if (_settings.showPopUp && !RewardedProvider::IsActive()) {
        co_await LevelManager.Hide(false, true);
        const bool accepted = co_await UIManager.PromptRewarded(rewarded);
        if (!accepted) {
            SkipPack(rewarded, true);
            co_return;
        }
    }

    Engine::Log::Info("Started rewarded " + rewarded->Name());
    // Read before the flag is set on the next line; after that a first start would look like a
    // resumed pack.
    const bool animate = !RewardedProvider::IsActive();
    RewardedProvider::SetIsActive(true);
    Services::BrevokHelper::BeginRewarded();
    _playing = true;
    _previousTheme = _settings.Theme();
    const std::shared_ptr<Themes::Theme> packTheme = rewarded->Theme();
    const bool resetTheme = packTheme && packTheme != _previousTheme;
    if (resetTheme && _previousTheme)
        _themeAnimators(*_previousTheme).AnimateThemeOut(true);

    co_await AwaitHide(animate, ct);
    UIManager.BeginRewarded(static_cast<int>(rewarded->Levels().size()), _rewardedProvider.Completed());
    if (resetTheme)
        SetTheme(packTheme, false, animate);

    // The pack's last level ends in the same commit as the pack's records and the move past the slot.
    std::function<bool()> iterator = [this] {
        const bool more = _rewardedProvider.MoveNext();
        if (!more) {
            // Passing the slot raises LevelsPlayed by one though the slot holds no level; lowering
            // the offset by one in the same commit keeps the sum of the two unchanged.
            Stats::SetLevelsOffset(Stats::LevelsOffset() - 1);
            RewardedProvider::SetIsActive(false);
            if (_levelProvider.IsBonusSlot())
                _levelProvider.MoveNext();
        }
        return more;
    };
    co_await PlayLevelsFromSource(_rewardedProvider.LevelSource(), _settings.watchRewardedForBonusTheme,
                                  std::move(iterator), ct);
    // Cancelled: the pack stays active and resumes at the next start.
    ct.ThrowIfCancellationRequested();
    Services::BrevokHelper::EndRewarded();

    LevelManager.Hide(false, true).Forget();
    co_await Engine::Delay(_animationsConfig.AnimateDelay(), ct);
    if (resetTheme)
        _themeAnimators(*packTheme).AnimateThemeOut(true);
    co_await Engine::Delay(_animationsConfig.TimeOut(), ct);
    UIManager.EndRewarded();
    UIManager.UpdateProgressBar();
    // A cancellation thrown earlier skips this line, so _playing stays true and Abandon can still
    // clear the screen.
    _playing = false;
    if (resetTheme)
        SetTheme(_previousTheme, false, true);
}

void RewardedGameMode::Abandon() {
    if (!_playing)
        return;
    // Cleared before the cleanup, so a second call returns at once.
    _playing = false;
    Services::BrevokHelper::EndRewarded();
    UIManager.EndRewarded();
    // Forced: the theme may have begun its exit while it stayed the current one.
    if (_previousTheme)
        SetTheme(_previousTheme, true, false);
}

Engine::Task<> RewardedGameMode::End(bool force) {
    UIManager.EndRewarded();
    Stats::Atomically([&] {
        RewardedProvider::SetIsActive(false);
        if (_levelProvider.IsBonusSlot())
            _levelProvider.MoveNext();
        if (force) {
            // Runs the provider to the end of the pack, where MoveNext answers false.
            while (_rewardedProvider.MoveNext()) {
            }
        }
    });
    UIManager.UpdateProgressBar();
    if (_previousTheme)
        SetTheme(_previousTheme, false, force);
    // Dropped once restored, so a second End leaves the theme alone.
    _previousTheme = nullptr;
    co_await GameMode::End(force);
}

}  // namespace CoreMechanic::GameModes
