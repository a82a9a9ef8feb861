#pragma once
// The board of the scenario tests under the rule-set provider: stages are played under the rule set of
// their level type, with a board sweep that completes at once and boss feedback that records values.

#include <memory>
#include <string>

#include "engine/render/TextureLibrary.h"

#include "game/core/helpers/InstantBoardSweep.h"
#include "game/core/helpers/RecordingBossFeedback.h"
#include "game/core/map/LevelType.h"
#include "game/core/rules/CallbacksProvider.h"

#include "../board/BoardHarness.h"

namespace RulesTests {

class RulesHarness : public BoardTests::BoardHarness {
public:
    RulesHarness();

    // A stage in the board notation (BoardHarness::Stage) with its kind set.
    static CoreMechanic::Map::LevelGrid Stage(const std::string& text, CoreMechanic::Map::LevelType type);

    // Builds the stage and starts it under the provider's rule set for it.
    CoreMechanic::EntitiesManager::Callbacks& Start(const CoreMechanic::Map::LevelGrid& stage);
    // One swipe to its end (at most 10 s of frames); true when it moved something.
    bool SwipeTo(Engine::Vector2Int direction);
    // Hides the board, respawns the stage and restarts it under the provider's rule set (asked again).
    void Restart();
    // The winner of the last LevelCompleted ("none" without one), empty while the stage runs.
    std::string Winner() const { return winner; }

    Engine::TextureLibrary textures;
    CoreMechanic::RecordingBossFeedback bossFeedback;
    std::unique_ptr<CoreMechanic::InstantBoardSweep> sweep;
    std::unique_ptr<CoreMechanic::CallbacksProvider> provider;
    CoreMechanic::Map::LevelGrid stage;
    CoreMechanic::Map::BuiltLevel built;
    std::string winner;
};

}  // namespace RulesTests
