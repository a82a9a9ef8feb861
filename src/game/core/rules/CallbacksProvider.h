#pragma once
// Holds one instance of every rule set and hands out the one a stage is played under, by the stage's
// level type: sticky rules for type 7 (BossSticky and BossSleepy share it), paint rules for BossPaint,
// merge-target rules for BossMergeTarget (with the stage's target set, which also resets its swipe
// counter), the default rules for everything else. The same instances serve every stage of their kind
// for the whole run; ask again for every new stage and for every restart.

#include <memory>

#include "game/core/board/EntitiesManager.h"
#include "game/core/map/LevelGrid.h"

namespace Engine {
class TextureLibrary;
}
namespace CoreMechanic::Map {
class LevelBuilder;
}
namespace Effects {
class IEffectManager;
}
namespace Services {
class Settings;
}

namespace CoreMechanic {

class DefaultCallbacks;
class IBoardSweep;
class IBossFeedback;
class MergeTargetCallbacks;
class PaintCallbacks;
class StickyCallbacks;

class CallbacksProvider {
public:
    // Every collaborator must outlive the provider; make it after the level builder, so the paint rules
    // hear a theme change after the builder has re-themed the board. `textures` receives the paint
    // mask (the render assets' texture library), `levelAnimator` sweeps won special and boss boards,
    // `uiManager` hears the merge-target boss's progress.
    CallbacksProvider(EntitiesManager& manager, Map::LevelBuilder& levelBuilder, Services::Settings& settings,
                      Effects::IEffectManager& effectManager, Engine::TextureLibrary& textures,
                      IBoardSweep& levelAnimator, IBossFeedback& uiManager);
    ~CallbacksProvider();
    CallbacksProvider(const CallbacksProvider&) = delete;
    CallbacksProvider& operator=(const CallbacksProvider&) = delete;

    // The rule set for a stage, chosen by its (validated) level type. For a merge-target stage the
    // target is the extraValue of the stage's first BossMergeTarget description, or 0 without one.
    EntitiesManager::Callbacks& operator[](const Map::LevelGrid& stage);

    DefaultCallbacks& Default() const { return *_defaultCallbacks; }
    MergeTargetCallbacks& MergeTarget() const { return *_mergeTargetCallbacks; }
    PaintCallbacks& Paint() const { return *_paintCallbacks; }
    StickyCallbacks& Sticky() const { return *_stickyCallbacks; }

private:
    std::unique_ptr<DefaultCallbacks> _defaultCallbacks;
    std::unique_ptr<MergeTargetCallbacks> _mergeTargetCallbacks;
    std::unique_ptr<PaintCallbacks> _paintCallbacks;
    std::unique_ptr<StickyCallbacks> _stickyCallbacks;
};

}  // namespace CoreMechanic
