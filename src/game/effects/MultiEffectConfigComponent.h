#pragma once
// Several named effects on a scene object, played, stopped and faded together (see EffectConfig).

#include <vector>

#include "engine/scene/Component.h"

#include "game/effects/EffectConfig.h"

namespace Effects {

class MultiEffectConfigComponent : public Engine::Component {
public:
    MultiEffectConfigComponent() = default;
    explicit MultiEffectConfigComponent(std::vector<EffectConfig> effects) : effects(std::move(effects)) {}

    // The players in the order of the effects; null where one played nothing.
    std::vector<IEffectPlayer*> PlayEffectInPos();
    std::vector<IEffectPlayer*> PlayEffectInParent();
    void StopEffect();
    void FadeEffect();
    // Any of them.
    bool IsPlaying() const;

    std::vector<EffectConfig> effects;
};

}  // namespace Effects
