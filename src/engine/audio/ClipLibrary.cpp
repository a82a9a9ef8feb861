/*
 * Keeps clips by name and lets a deferred one turn from a recipe into a finished clip. Prepare may
 * start the recipe in the background, but Find is where the change is completed: it takes the
 * background result, or runs the recipe itself, and stores the clip in the entry for later calls.
 */
#include "engine/audio/ClipLibrary.h"

#include <stdexcept>

#include "engine/audio/WavFile.h"

namespace Engine {

void ClipLibrary::Add(std::string name, std::shared_ptr<const AudioClip> clip) {
    if (clip == nullptr)
        throw std::invalid_argument("ClipLibrary: no clip for '" + name + "'");
    // Overwriting an entry whose recipe is still running waits for that run, because a future from
    // std::async blocks when it lets go of its state.
    _clips.insert_or_assign(std::move(name), Entry{std::move(clip), {}, {}});
}

void ClipLibrary::AddDeferred(std::string name, std::function<AudioClip()> make) {
    if (!make)
        throw std::invalid_argument("ClipLibrary: no recipe for '" + name + "'");
    _clips.insert_or_assign(std::move(name), Entry{nullptr, std::move(make), {}});
}

void ClipLibrary::Add(AudioClip clip) {
    std::string name = clip.Name();
    Add(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    auto found = _clips.find(name);
    if (found == _clips.end())
        return nullptr;
    Entry& entry = found->second;
    if (entry.clip == nullptr) {
        // get() waits for the background run and leaves the future invalid. If the recipe throws
        // on either path, the clip stays null and the recipe is kept, so the next Find runs it
        // again.
        entry.clip =
            std::make_shared<const AudioClip>(entry.making.valid() ? entry.making.get() : entry.make());
        entry.make = nullptr;
    }
    return entry.clip;
}

void ClipLibrary::Prepare(std::string_view name) const {
    auto found = _clips.find(name);
    if (found == _clips.end())
        return;
    Entry& entry = found->second;
    if (entry.clip != nullptr || entry.making.valid())
        return;
#if defined(__EMSCRIPTEN__)
    // One thread on the web: the clip is made when it is first asked for.
    return;
#else
    // The thread gets its own copy of the recipe, so it does not read the entry while it runs.
    entry.making = std::async(std::launch::async, entry.make);
#endif
}

bool ClipLibrary::IsMade(std::string_view name) const {
    auto found = _clips.find(name);
    return found != _clips.end() && found->second.clip != nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_clips.size());
    for (const auto& [name, entry] : _clips)
        names.push_back(name);
    return names;
}

void ClipLibrary::WriteWavFiles(const std::filesystem::path& directory) const {
    std::filesystem::create_directories(directory);
    for (const auto& [name, entry] : _clips)
        WavFile::Write(directory / (name + ".wav"), *Find(name));
}

}  // namespace Engine
