#include "engine/audio/ClipLibrary.h"

#include <stdexcept>

#include "engine/audio/WavFile.h"

namespace Engine {

void ClipLibrary::Add(std::string name, std::shared_ptr<const AudioClip> clip) {
    if (clip == nullptr)
        throw std::invalid_argument("ClipLibrary: no clip for '" + name + "'");
    _clips[std::move(name)] = std::move(clip);
}

void ClipLibrary::Add(AudioClip clip) {
    std::string name = clip.Name();
    Add(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    auto found = _clips.find(name);
    return found != _clips.end() ? found->second : nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_clips.size());
    for (const auto& [name, clip] : _clips)
        names.push_back(name);
    return names;
}

void ClipLibrary::WriteWavFiles(const std::filesystem::path& directory) const {
    std::filesystem::create_directories(directory);
    for (const auto& [name, clip] : _clips)
        WavFile::Write(directory / (name + ".wav"), *clip);
}

}  // namespace Engine
