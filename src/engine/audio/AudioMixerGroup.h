#pragma once
// One group of an AudioMixer: a volume in decibels that applies to every source routed to the group and
// to every group below it. A source's gain is its own volume times the group's effective gain, the
// product of the linear gains from the group up to the master group. Made by AudioMixer::AddGroup.
//
// Volumes are decibels in [-80, 20]: 0 dB is gain 1, -6 dB about 0.5, and -80 dB (the floor) is
// silence. GainChanged is raised whenever the effective gain changes: for a change of the group's own
// volume or of any group above it. Sources subscribe to it to follow a fade or a mute at once.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class AudioMixerGroup {
public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    // 10^(dB/20), and 0 at the floor of -80 dB or below.
    static float DecibelsToGain(float decibels);

    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return _name; }
    // The names from the master group down, joined by '/': "Master/Effects".
    const std::string& Path() const { return _path; }
    // Null for the master group.
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return _parent; }

    float VolumeDecibels() const { return _decibels; }
    // Clamped to [-80, 20]; a value that is not finite is std::invalid_argument.
    void SetVolumeDecibels(float decibels);
    float Gain() const { return DecibelsToGain(_decibels); }
    float EffectiveGain() const;

    Event<> GainChanged;

private:
    friend class AudioMixer;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);
    void RaiseGainChanged();

    std::string _name;
    std::string _path;
    std::shared_ptr<AudioMixerGroup> _parent;
    std::vector<std::weak_ptr<AudioMixerGroup>> _children;
    float _decibels = 0;
};

}  // namespace Engine
