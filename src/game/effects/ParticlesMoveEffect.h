#pragma once
// A move trail made of particle systems (dust, sparkles) on its object and below: switching it on and
// off is all it does, the systems emit while the object is active.

#include "game/effects/MoveEffect.h"

namespace Effects {

class ParticlesMoveEffect : public MoveEffect {};

}  // namespace Effects
