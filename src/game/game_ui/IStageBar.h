#pragma once
// The straight bar of a staged level: one node per stage boundary and a dot that hops per stage won.

#include "game/game_ui/IPanel.h"

namespace GameUI {

class IStageBar : public IPanel {
public:
    // Shows `count` stages with `completed` of them done.
    virtual void SetTarget(int count, int completed) = 0;
    // Advances one stage; more calls than stages throw std::out_of_range.
    virtual void Next() = 0;
};

}  // namespace GameUI
