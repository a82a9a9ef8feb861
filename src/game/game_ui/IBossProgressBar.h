#pragma once
// The progress bar of a bonus series, drawn over the main bar's path or on a path of its own.

#include "game/game_ui/IProgressBar.h"

namespace GameUI {

class IBossProgressBar : public IProgressBar {
public:
    using IProgressBar::SetTarget;

    // Shows a series of `target` more levels after `completed` finished ones. With the main bar given,
    // the series is drawn over its path and every Next() also advances it; with null, the series has a
    // path of its own. The inherited SetTarget(level, target) and SetRewarded(target) do nothing.
    virtual void SetTarget(int target, int completed, IProgressBar* progressBar) = 0;
};

}  // namespace GameUI
