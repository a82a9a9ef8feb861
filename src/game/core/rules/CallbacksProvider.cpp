/*
 * Creates the four rule sets together with the provider and maps a stage's level type to one of
 * them. The lookup is more than a read: for a merge-target stage it searches the stage's entity
 * descriptions and writes the target into the shared instance before returning it, so a restart
 * must index again instead of keeping the old reference.
 */
#include "game/core/rules/CallbacksProvider.h"

#include <algorithm>

#include "game/core/rules/DefaultCallbacks.h"
#include "game/core/rules/MergeTargetCallbacks.h"
#include "game/core/rules/PaintCallbacks.h"
#include "game/core/rules/StickyCallbacks.h"

namespace CoreMechanic {

CallbacksProvider::CallbacksProvider(EntitiesManager& manager, Map::LevelBuilder& levelBuilder,
                                     Services::Settings& settings, Effects::IEffectManager& effectManager,
                                     Engine::TextureLibrary& textures, IBoardSweep& levelAnimator,
                                     IBossFeedback& uiManager)
    : _defaultCallbacks(std::make_unique<DefaultCallbacks>(manager, levelAnimator)),
      _mergeTargetCallbacks(
          std::make_unique<MergeTargetCallbacks>(manager, levelBuilder, levelAnimator, uiManager)),
      _paintCallbacks(
          std::make_unique<PaintCallbacks>(manager, levelBuilder, settings, effectManager, textures)),
      _stickyCallbacks(std::make_unique<StickyCallbacks>(manager, levelAnimator)) {}

// Defined here because the header only forward-declares the rule classes, and unique_ptr needs
// their full definitions to delete them.
CallbacksProvider::~CallbacksProvider() = default;

EntitiesManager::Callbacks& CallbacksProvider::operator[](const Map::LevelGrid& stage) {
    switch (stage.LevelType()) {
        case Map::LevelType::BossSticky:  // also BossSleepy: the same value
            return *_stickyCallbacks;
        case Map::LevelType::BossPaint:
            return *_paintCallbacks;
        case Map::LevelType::BossMergeTarget: {
            const std::vector<Map::EntityDescription>& entities = stage.Entities();
            const auto target = std::find_if(entities.begin(), entities.end(), [](const auto& description) {
                return description.type == Entities::EntityTypes::BossMergeTarget;
            });
            // Runs even when the target is unchanged, since it also zeroes the swipe count; an odd
            // count left from an earlier stage would make the first swipe spawn blocks.
            _mergeTargetCallbacks->SetTarget(target != entities.end() ? target->extraValue : 0);
            return *_mergeTargetCallbacks;
        }
        default:
            return *_defaultCallbacks;
    }
}

}  // namespace CoreMechanic
