#pragma once
// The audio mixer: a tree of groups under the master group "Master", and exposed parameters that name a
// group's volume in decibels so the game can set it by name:
//
//     auto mixer = std::make_shared<Engine::AudioMixer>("AudioMixer");
//     mixer->ExposeVolume("_MasterVolume", mixer->Master());
//     auto effects = mixer->AddGroup("Effects", mixer->Master());
//     mixer->SetFloat("_MasterVolume", -80.0f);   // everything under Master is silent
//
// Sources route to a group with AudioSource::SetGroup; a source with no group goes straight to the
// output. Groups are shared: a source keeps its group alive.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace Engine {

class AudioMixer {
public:
    static constexpr std::string_view kMasterGroupName = "Master";

    explicit AudioMixer(std::string name = "AudioMixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Master() const { return _groups.front(); }
    // Every group, the master group first, then in the order they were added.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    // A new group under parent (a group of this mixer). std::invalid_argument for an empty name, a name
    // with '/', a parent of another mixer, or a path the mixer already has.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              const std::shared_ptr<AudioMixerGroup>& parent);

    // The groups whose path is `path` or ends with "/" + `path` ("Effects" finds "Master/Effects"), in
    // the order of Groups().
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view path) const;
    // The first of FindMatchingGroups, or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view path) const;

    // Names the volume of a group of this mixer (std::invalid_argument otherwise); a later call with the
    // same name replaces the group it names.
    void ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group);
    // Sets the named volume in decibels (clamped as AudioMixerGroup does); false, changing nothing, when
    // no parameter has that name.
    bool SetFloat(std::string_view parameter, float value);
    // The named volume in decibels; none when no parameter has that name.
    std::optional<float> GetFloat(std::string_view parameter) const;

private:
    bool Owns(const std::shared_ptr<AudioMixerGroup>& group) const;

    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> _parameters;
};

}  // namespace Engine
