/*
 * Forwards each call to the configs in list order and keeps no playing state of its own, so
 * IsPlaying asks the configs afresh each time.
 */
#include "game/effects/MultiEffectConfigComponent.h"

namespace Effects {

// A null is kept in its place: when the second of three effects plays nothing, the result still
// has three entries, so callers must test each pointer.
std::vector<IEffectPlayer*> MultiEffectConfigComponent::PlayEffectInPos() {
    std::vector<IEffectPlayer*> players;
    for (EffectConfig& effect : effects)
        players.push_back(effect.PlayEffectInPos());
    return players;
}

std::vector<IEffectPlayer*> MultiEffectConfigComponent::PlayEffectInParent() {
    std::vector<IEffectPlayer*> players;
    for (EffectConfig& effect : effects)
        players.push_back(effect.PlayEffectInParent());
    return players;
}

void MultiEffectConfigComponent::StopEffect() {
    for (EffectConfig& effect : effects)
        effect.StopEffect();
}

void MultiEffectConfigComponent::FadeEffect() {
    for (EffectConfig& effect : effects)
        effect.FadeEffect();
}

// Stops at the first config that plays; an empty list counts as not playing.
bool MultiEffectConfigComponent::IsPlaying() const {
    for (const EffectConfig& effect : effects) {
        if (effect.IsPlaying())
            return true;
    }
    return false;
}

}  // namespace Effects
