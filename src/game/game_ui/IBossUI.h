#pragma once
// The panel of a boss stage: the boss introduction, its reactions and its defeat.

#include "engine/tasks/Task.h"

#include "game/core/map/EntityDescription.h"
#include "game/game_ui/IPanel.h"

namespace GameUI {

class IBossUI : public IPanel {
public:
    // Presents the stage's boss; completes when the introduction has been dismissed and the panel's
    // in-level elements stand in place.
    virtual Engine::Task<> Show(CoreMechanic::Map::EntityDescription bossEntity, bool animate) = 0;
    // Plays the boss's reaction with `count` as its strength.
    virtual void Feedback(int count) = 0;
    // Plays the boss's defeat.
    virtual void Complete() = 0;
};

}  // namespace GameUI
