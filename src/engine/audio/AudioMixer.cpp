/*
 * Keeps a mixer's groups in one list, with the master group first, and maps parameter names to
 * groups. AddGroup checks its input and extends both the list and the parent's children; lookups
 * compare full paths along that list. SetFloat and GetFloat go through the parameter map to the
 * group, which does the clamping and notifies its listeners.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    // Plain new, because the group constructor is private and open to this friend class but not to
    // make_shared.
    _groups.push_back(
        std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::string(kMasterGroupName), nullptr)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    if (name.empty() || name.find('/') != std::string::npos)
        throw std::invalid_argument("Mixer '" + _name + "': group name '" + name + "' (empty or with '/')");
    if (!Owns(parent))
        throw std::invalid_argument("Mixer '" + _name + "': the parent of group '" + name +
                                    "' is not one of its groups");
    // Built before the duplicate test because the constructor forms the path. A rejected group is
    // dropped before either list has changed.
    auto group = std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), parent));
    bool taken = std::any_of(_groups.begin(), _groups.end(),
                             [&](const auto& existing) { return existing->Path() == group->Path(); });
    if (taken)
        throw std::invalid_argument("Mixer '" + _name + "' already has a group '" + group->Path() + "'");
    parent->_children.push_back(group);
    _groups.push_back(group);
    return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view path) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    if (path.empty())
        return found;
    for (const auto& group : _groups) {
        std::string_view full = group->Path();
        // A partial path must start at a name boundary: "Effects" matches "Master/Effects" but not
        // "Master/SideEffects". The size test keeps the index of the preceding character in range.
        bool matches = full == path || (full.size() > path.size() && full.ends_with(path) &&
                                        full[full.size() - path.size() - 1] == '/');
        if (matches)
            found.push_back(group);
    }
    return found;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view path) const {
    auto found = FindMatchingGroups(path);
    return found.empty() ? nullptr : found.front();
}

void AudioMixer::ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!Owns(group))
        throw std::invalid_argument("Mixer '" + _name + "': parameter '" + parameter +
                                    "' names a group of another mixer");
    _parameters[std::move(parameter)] = group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto found = _parameters.find(parameter);
    if (found == _parameters.end())
        return false;
    found->second->SetVolumeDecibels(value);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto found = _parameters.find(parameter);
    if (found == _parameters.end())
        return std::nullopt;
    return found->second->VolumeDecibels();
}

// Compares pointers, so a group of another mixer with the same path is refused.
bool AudioMixer::Owns(const std::shared_ptr<AudioMixerGroup>& group) const {
    return group != nullptr && std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

}  // namespace Engine
