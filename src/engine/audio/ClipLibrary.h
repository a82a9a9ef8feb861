#pragma once
// The clips of the game by name: what a theme's clip names resolve to. Several names may share one clip.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class ClipLibrary {
public:
    // Replaces a clip of the same name. A null clip is std::invalid_argument.
    void Add(std::string name, std::shared_ptr<const AudioClip> clip);
    void Add(AudioClip clip);  // under the clip's own name

    // Null when the library has no clip of that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return _clips.find(name) != _clips.end(); }
    size_t Size() const { return _clips.size(); }
    // Sorted.
    std::vector<std::string> Names() const;

    // Writes every clip as <name>.wav into the directory (made when missing), for a developer to
    // listen to. Throws AudioClipError for a file that cannot be written.
    void WriteWavFiles(const std::filesystem::path& directory) const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
};

}  // namespace Engine
