/*
 * Plays a named effect on the board's floor, tints it and then holds the caller for a fixed delay.
 * Construct has to store the services first, as AnimateWin reads them on each call.
 */
#include "game/themes/animations/DefaultWinEffect.h"

#include "engine/core/Quaternion.h"
#include "engine/tasks/Awaitables.h"

#include "game/configs/LevelsConfig.h"
#include "game/core/board/Block.h"
#include "game/core/map/LevelObject.h"
#include "game/effects/EffectApplier.h"
#include "game/effects/IEffectManager.h"

namespace Themes {

void DefaultWinEffect::Construct(const ThemeAnimationServices& services) {
    _effectManager = services.effectManager;
    _levels = services.levelsConfig;
    _ct = services.ct;
}

Engine::Task<> DefaultWinEffect::AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                            CoreMechanic::Map::LevelType levelType) {
    (void)levelType;
    if (_effectManager != nullptr) {
        // The board's root may be made after the animations are injected: it is looked up each time.
        CoreMechanic::Map::LevelObject* board = _levels != nullptr ? _levels->LevelObject() : nullptr;
        // With no levels config or no board, floor stays null and the effect is still requested,
        // just without a parent.
        Engine::Transform* floor = board != nullptr ? &board->FloorTransform() : nullptr;
        Effects::IEffectPlayer* player =
            _effectManager->PlayEffect(_effectName, floor, {0, 0, 0}, Engine::Quaternion::Identity());
        Effects::EffectApplier::ChangeEffectColor(player,
                                                  block ? block->BlockColor() : Engine::Color::White());
    }
    // The wait stands outside the null check, so a win takes the same time with or without an
    // effect manager.
    co_await Engine::Delay(_delay, _ct);
}

}  // namespace Themes
