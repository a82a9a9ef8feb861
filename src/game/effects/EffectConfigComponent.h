#pragma once
// One named effect on a scene object, for the object's own events and animations to play, stop or
// fade (see EffectConfig).

#include "engine/scene/Component.h"

#include "game/effects/EffectConfig.h"

namespace Effects {

class EffectConfigComponent : public Engine::Component {
public:
    EffectConfigComponent() = default;
    explicit EffectConfigComponent(EffectConfig effect) : effect(std::move(effect)) {}

    IEffectPlayer* PlayEffectInPos() { return effect.PlayEffectInPos(); }
    IEffectPlayer* PlayEffectInParent() { return effect.PlayEffectInParent(); }
    void StopEffect() { effect.StopEffect(); }
    void FadeEffect() { effect.FadeEffect(); }
    bool IsPlaying() const { return effect.IsPlaying(); }

    EffectConfig effect;
};

}  // namespace Effects
