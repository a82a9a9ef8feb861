#pragma once
// Tints effects: every particle system of a particle player takes the colour's red, green and blue as
// its start colour, keeping the alpha that start colour had. Other players (audio, composite) and
// null are left as they are.

#include "engine/core/Color.h"

namespace Engine {
class ParticleSystem;
}

namespace Effects {

class IEffectPlayer;
class ParticlePlayer;

class EffectApplier {
public:
    static void ChangeEffectColor(IEffectPlayer* player, Engine::Color color);
    static void ChangeEffectColor(ParticlePlayer& player, Engine::Color color);
    // Both ends of the start colour range.
    static void ChangeEffectColor(Engine::ParticleSystem& system, Engine::Color color);
};

}  // namespace Effects
