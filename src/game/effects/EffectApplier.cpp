/*
 * Hands a tint down from a player to its particle systems, and there to both ends of the start
 * colour range.
 */
#include "game/effects/EffectApplier.h"

#include "engine/render/ParticleSystem.h"

#include "game/effects/ParticlePlayer.h"

namespace Effects {

void EffectApplier::ChangeEffectColor(IEffectPlayer* player, Engine::Color color) {
    if (auto* particlePlayer = dynamic_cast<ParticlePlayer*>(player))
        ChangeEffectColor(*particlePlayer, color);
}

void EffectApplier::ChangeEffectColor(ParticlePlayer& player, Engine::Color color) {
    for (const auto& system : player.Particles())
        ChangeEffectColor(*system, color);
}

void EffectApplier::ChangeEffectColor(Engine::ParticleSystem& system, Engine::Color color) {
    Engine::ParticleSystem::ColorRange& start = system.MutableSettings().startColor;
    // The range is a reference into the system's settings, so each old alpha is read before it is
    // overwritten: 0.4 stays 0.4 even when the given colour has alpha 1.
    start.min = color.WithAlpha(start.min.a);
    start.max = color.WithAlpha(start.max.a);
}

}  // namespace Effects
