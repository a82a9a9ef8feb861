#pragma once
// One playing instance of a named effect, as the effect manager hands it out: callers may tint it,
// stop it, let it fade out, and hear when it ends. The manager owns the instance and re-uses it after
// it ends, so a caller keeps the pointer only while the effect plays.

#include "engine/core/Color.h"
#include "engine/core/Event.h"

namespace Effects {

class IEffectPlayer {
public:
    virtual ~IEffectPlayer() = default;

    virtual bool IsPlaying() const = 0;
    // Ends the effect at once.
    virtual void Stop() = 0;
    // Lets the effect run out (particles die, sound fades), then ends it.
    virtual void Fade() = 0;
    // Takes the colour's red, green and blue as the effect's tint; players without particles ignore it.
    virtual void ChangeColor(Engine::Color color) = 0;

    // Raised with the player each time it ends.
    Engine::Event<IEffectPlayer&> EndEffect;
};

}  // namespace Effects
