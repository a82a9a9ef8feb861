/*
 * Keeps clips by name, each either ready or as a recipe that is run when the clip is first needed.
 * Find, MakeSlice and Prepare are const but change entries through the mutable map: Prepare starts
 * or queues the work, MakeSlice advances it, Find finishes it, and Keep stores the result and
 * clears the recipe. Entries carry no lock, so calls must come from one thread; only a recipe may
 * run on another.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/audio/WavFile.h"

namespace Engine {

void ClipLibrary::Add(std::string name, std::shared_ptr<const AudioClip> clip) {
    if (clip == nullptr)
        throw std::invalid_argument("ClipLibrary: no clip for '" + name + "'");
    Entry entry;
    entry.clip = std::move(clip);
    // Replacing an entry whose std::async thread is still running blocks here until that thread
    // ends. The new entry is not listed as prepared, even if the old one was.
    _clips.insert_or_assign(std::move(name), std::move(entry));
}

void ClipLibrary::AddDeferred(std::string name, std::function<AudioClip()> make) {
    if (!make)
        throw std::invalid_argument("ClipLibrary: no recipe for '" + name + "'");
    Entry entry;
    entry.make = std::move(make);
    _clips.insert_or_assign(std::move(name), std::move(entry));
}

void ClipLibrary::AddSliced(std::string name, std::function<Slices()> start) {
    if (!start)
        throw std::invalid_argument("ClipLibrary: no recipe for '" + name + "'");
    // The lambda copies start, so it must be built before start is moved into the entry below.
    auto make = [start] {
        Slices slices = start();
        for (;;)
            if (std::optional<AudioClip> clip = slices())
                return std::move(*clip);
    };
    Entry entry;
    entry.make = std::move(make);
    entry.start = std::move(start);
    _clips.insert_or_assign(std::move(name), std::move(entry));
}

void ClipLibrary::Keep(Entry& entry, AudioClip clip) {
    entry.clip = std::make_shared<const AudioClip>(std::move(clip));
    entry.make = nullptr;
    entry.start = nullptr;
    entry.slices = nullptr;
    entry.preparedOrder = 0;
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
        // If the recipe threw on its thread, get() rethrows before Keep runs, so the recipe stays
        // in the entry for a later Find.
        if (entry.making.valid()) {
            Keep(entry, entry.making.get());
        } else if (entry.slices) {
            // Begun in slices: the rest of them now.
            while (!MakeSlice(name)) {
            }
        } else {
            Keep(entry, entry.make());
        }
    }
    return entry.clip;
}

bool ClipLibrary::MakeSlice(std::string_view name) const {
    auto found = _clips.find(name);
    if (found == _clips.end())
        return false;
    Entry& entry = found->second;
    if (entry.clip != nullptr)
        return true;
    // Find calls back here only when slices is set and no thread is making the clip, so the two
    // cannot recurse endlessly.
    if (entry.making.valid() || !entry.start) {
        Find(name);
        return true;
    }
    if (!entry.slices)
        entry.slices = entry.start();
    if (std::optional<AudioClip> clip = entry.slices())
        Keep(entry, std::move(*clip));
    return entry.clip != nullptr;
}

std::vector<std::string> ClipLibrary::Prepared() const {
    std::vector<std::pair<uint64_t, std::string>> asked;
    for (const auto& [name, entry] : _clips)
        if (entry.preparedOrder != 0 && entry.clip == nullptr)
            asked.emplace_back(entry.preparedOrder, name);
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> names;
    for (auto& [order, name] : asked)
        names.push_back(std::move(name));
    return names;
}

void ClipLibrary::Prepare(std::string_view name) const {
    auto found = _clips.find(name);
    if (found == _clips.end())
        return;
    Entry& entry = found->second;
    if (entry.clip != nullptr || entry.making.valid())
        return;
    // The count starts at 1 because 0 means not listed; a repeated Prepare keeps the clip's first
    // place in the order.
    if (_ahead == Ahead::InSlices) {
        // Made by whoever makes slices in idle time, or by the Find that needs it.
        if (entry.preparedOrder == 0)
            entry.preparedOrder = ++_preparedCount;
        return;
    }
    entry.making = std::async(std::launch::async, entry.make);
}

// Stays false after Prepare's thread has finished, until Find or MakeSlice collects the result.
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
    // Find changes entries but adds and removes none, so this iteration stays valid.
    for (const auto& [name, entry] : _clips)
        WavFile::Write(directory / (name + ".wav"), *Find(name));
}

}  // namespace Engine
