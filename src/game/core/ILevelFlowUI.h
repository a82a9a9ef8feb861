#pragma once
// What the level manager asks of the UI manager while it plays a level: the restart button, the
// panels before a level's first stage and before each later stage, the stage's tutorial hints, the
// win feedback of a stage, and the skip offer.

#include <memory>

#include "engine/core/Event.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/core/map/Level.h"
#include "game/core/map/LevelGrid.h"

namespace CoreMechanic {

class ILevelFlowUI {
public:
    virtual ~ILevelFlowUI() = default;

    // Raised when the player presses the restart button.
    virtual Engine::Event<>& RestartClicked() = 0;
    virtual void SetRestartInteractable(bool isActive) = 0;
    // Before the first played stage of a level; `completedStages` of it are already done.
    virtual Engine::Task<> OnBeforeNewLevel(std::shared_ptr<const Map::Level> level, int completedStages,
                                            bool animate) = 0;
    // Before every later stage.
    virtual Engine::Task<> OnBeforeNewStage(const Map::LevelGrid& stage) = 0;
    // The stage accepts swipes (also after a restart): its tutorial hints start.
    virtual void OnStageStarted(const Map::LevelGrid& stage) = 0;
    // The stage was won: win particles, win sound, the stage bar's step.
    virtual void OnStageCompleted(const Map::LevelGrid& stage) = 0;
    virtual void HideTutorial() = 0;
    // Offers to skip the stage for a rewarded video; true when it was watched. Ends with the
    // cancellation of `ct` otherwise.
    virtual Engine::Task<bool> PromptSkip(Engine::CancellationToken ct) = 0;
};

}  // namespace CoreMechanic
