/*
 * AnimateWin is a coroutine that waits, plays and tints the burst, then waits again, so its
 * awaiter goes on only after both pauses.
 */
#include "game/installers/WinBurstAnimator.h"

#include <string>

#include "engine/core/Quaternion.h"
#include "engine/tasks/Awaitables.h"

#include "game/core/board/Block.h"
#include "game/effects/EffectApplier.h"

namespace Installers {

Engine::Task<> WinBurstAnimator::AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                            CoreMechanic::Map::LevelType levelType) {
    (void)levelType;
    const Themes::ThemeAnimatorAssets::Asset& win = _theme.animator.winEffect;
    // Taken before the first wait, so the burst keeps this colour even if the block changes or
    // goes away during the delay.
    const Engine::Color color = block ? block->BlockColor() : Engine::Color::White();
    // A theme without a "delay" does not hold the effect back.
    co_await Engine::Delay(win.parameters.value("delay", 0.0));
    Effects::IEffectPlayer* burst =
        _effects.PlayEffect(win.parameters.value("effectName", std::string()), nullptr, kWinEffectPosition,
                            Engine::Quaternion::Identity());
    Effects::EffectApplier::ChangeEffectColor(burst, color);
    co_await Engine::Delay(kWinPauseSeconds);
}

}  // namespace Installers
