/*
 * Turns decibel volumes into linear gains and multiplies them up the parent chain on request; a
 * volume change is announced to the group and everything below it, so listeners can read the new
 * product.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

float AudioMixerGroup::DecibelsToGain(float decibels) {
    if (decibels <= kMinDecibels)
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : _name(std::move(name)), _parent(std::move(parent)) {
    _path = _parent != nullptr ? _parent->_path + "/" + _name : _name;
}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    // Tested before the clamp, which would let NaN through.
    if (!std::isfinite(decibels))
        throw std::invalid_argument("Mixer group '" + _path + "': volume is not a number of decibels");
    decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    if (decibels == _decibels)
        return;
    _decibels = decibels;
    RaiseGainChanged();
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = Gain();
    for (const AudioMixerGroup* group = _parent.get(); group != nullptr; group = group->_parent.get())
        gain *= group->Gain();
    return gain;
}

void AudioMixerGroup::RaiseGainChanged() {
    GainChanged.Raise();
    // Children are held weakly because each child owns its parent; expired ones are skipped.
    for (const auto& weakChild : _children) {
        if (auto child = weakChild.lock())
            child->RaiseGainChanged();
    }
}

}  // namespace Engine
