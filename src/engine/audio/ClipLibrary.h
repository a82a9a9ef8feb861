#pragma once
// The clips of the game by name: what a theme's clip names resolve to. Several names may share one clip.
//
// A clip may also be added as a recipe that makes it (AddDeferred): it is made the first time it is
// found, so a long clip that may never play (the music of a theme nobody picks) costs nothing until
// then. Prepare starts making one on a thread of its own, so that a later Find waits less or not at
// all (the sound player prepares a track while the previous one fades out). A deferred clip, once
// made, stays. Main thread only, except the recipes, which must not touch anything shared.
//
// Where there is one thread (the web), a clip is made ahead in slices instead: a sliced recipe
// (AddSliced) does a bounded part of its work each call, MakeSlice runs one part, and Prepare only
// lists the clip as asked for (Prepared) for whoever makes slices in idle time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// The web build runs the game on one thread.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kPlatformHasThreads = false;
#else
inline constexpr bool kPlatformHasThreads = true;
#endif

class ClipLibrary {
public:
    // How Prepare makes a clip ahead: on a thread of its own, or (with one thread) by listing it for
    // MakeSlice.
    enum class Ahead { OnThread, InSlices };
    static constexpr Ahead kPlatformAhead = kPlatformHasThreads ? Ahead::OnThread : Ahead::InSlices;
    explicit ClipLibrary(Ahead ahead = kPlatformAhead) : _ahead(ahead) {}
    Ahead MakesAhead() const { return _ahead; }

    // Replaces a clip of the same name. A null clip is std::invalid_argument.
    void Add(std::string name, std::shared_ptr<const AudioClip> clip);
    void Add(AudioClip clip);  // under the clip's own name
    // Adds a recipe for the clip under the name (replacing what was there); null is std::invalid_argument.
    void AddDeferred(std::string name, std::function<AudioClip()> make);
    // A recipe made a part at a time: `start` returns the slices, a function that does one bounded
    // part of the work per call and returns the clip with the last. Found at once, it is made whole.
    using Slices = std::function<std::optional<AudioClip>()>;
    void AddSliced(std::string name, std::function<Slices()> start);

    // Null when the library has no clip of that name. A deferred clip is made now (or waited for).
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    // Starts making a deferred clip in the background (or lists it in Prepared, InSlices); nothing for
    // one made already or an unknown name.
    void Prepare(std::string_view name) const;
    // Makes one slice of a clip still to be made (a whole clip for a recipe that is not sliced): true
    // once it is made, and for a clip made already; false for an unknown name.
    bool MakeSlice(std::string_view name) const;
    // The clips Prepare was asked for where it cannot make them in the background, oldest first, while
    // they are still to be made.
    std::vector<std::string> Prepared() const;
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
        std::function<Slices()> start;  // a sliced recipe's; `make` runs all its slices
        Slices slices;                  // set while a sliced clip is being made
        std::future<AudioClip> making;  // valid while Prepare's thread runs
        uint64_t preparedOrder = 0;     // when Prepare listed it (InSlices); 0: not listed
    };
    static void Keep(Entry& entry, AudioClip clip);

    // Mutable: finding a deferred clip makes it.
    mutable std::map<std::string, Entry, std::less<>> _clips;
    Ahead _ahead;
    mutable uint64_t _preparedCount = 0;
};

}  // namespace Engine
