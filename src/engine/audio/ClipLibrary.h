#pragma once
// The clips of the game by name: what a theme's clip names resolve to. Several names may share one clip.
//
// A clip may also be added as a recipe that makes it (AddDeferred): it is made the first time it is
// found, so a long clip that may never play (the music of a theme nobody picks) costs nothing until
// then. Prepare starts making one on a thread of its own, so that a later Find waits less or not at
// all (the sound player prepares a track while the previous one fades out). A deferred clip, once
// made, stays. Main thread only, except the recipes, which must not touch anything shared.

#include <filesystem>
#include <functional>
#include <future>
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
    // Adds a recipe for the clip under the name (replacing what was there); null is std::invalid_argument.
    void AddDeferred(std::string name, std::function<AudioClip()> make);

    // Null when the library has no clip of that name. A deferred clip is made now (or waited for).
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    // Starts making a deferred clip in the background; nothing for one made already or an unknown name.
    // Nothing on the web, which has one thread: there the clip is made by the Find that needs it.
    void Prepare(std::string_view name) const;
    // Whether the name stands for a clip that exists now (not a recipe still to be made).
    bool IsMade(std::string_view name) const;
    bool Contains(std::string_view name) const { return _clips.find(name) != _clips.end(); }
    size_t Size() const { return _clips.size(); }
    // Sorted.
    std::vector<std::string> Names() const;

    // Writes every clip as <name>.wav into the directory (made when missing; deferred clips are made), for
    // a developer to listen to. Throws AudioClipError for a file that cannot be written.
    void WriteWavFiles(const std::filesystem::path& directory) const;

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;  // null until a deferred clip is made
        std::function<AudioClip()> make;
        std::future<AudioClip> making;  // valid while Prepare's thread runs
    };

    // Mutable: finding a deferred clip makes it.
    mutable std::map<std::string, Entry, std::less<>> _clips;
};

}  // namespace Engine
