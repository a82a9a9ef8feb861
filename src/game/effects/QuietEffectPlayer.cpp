/*
 * Stop and Fade count themselves and share End, which raises EndEffect on each call, even when
 * nothing plays.
 */
#include "game/effects/QuietEffectPlayer.h"

namespace Effects {

void QuietEffectPlayer::Stop() {
    ++_stopCount;
    End();
}

void QuietEffectPlayer::Fade() {
    ++_fadeCount;
    End();
}

void QuietEffectPlayer::End() {
    // Cleared first, so handlers of EndEffect already see IsPlaying false.
    _isPlaying = false;
    EndEffect.Raise(*this);
}

}  // namespace Effects
