/*
 * Works out afresh on each call which clips still need making, then makes them slice by slice
 * within a time budget. No progress is kept here between calls: the clip library knows what is
 * made, so a clip left half done is listed again next time and a change of theme reorders the work
 * by itself.
 */
#include "game/sounds/SoundsAhead.h"

#include <algorithm>
#include <memory>

namespace Sounds {

std::vector<std::string> ThemeEffectNames(const Themes::Theme& theme) {
    const Themes::SoundsGroup& sounds = theme.sounds;
    std::vector<std::string> names;
    for (const auto* list :
         {&sounds.movementSounds, &sounds.mergeSounds, &sounds.levelChangeSounds, &sounds.winSounds,
          &sounds.mathGateSounds, &sounds.lockSounds, &sounds.paintSounds})
        names.insert(names.end(), list->begin(), list->end());
    return names;
}

std::vector<std::string> SoundsAhead::Wanted(const Themes::Theme* theme) const {
    std::vector<std::string> candidates;
    if (theme != nullptr)
        candidates = ThemeEffectNames(*theme);
    std::vector<std::string> prepared = _clips.Prepared();
    candidates.insert(candidates.end(), prepared.begin(), prepared.end());
    if (theme != nullptr && theme->sounds.music)
        candidates.push_back(*theme->sounds.music);
    std::vector<std::string> wanted;
    // The first place of a repeated name counts: a, b, a, c with b already made gives a, c.
    for (std::string& name : candidates)
        if (_clips.Contains(name) && !_clips.IsMade(name) &&
            std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            wanted.push_back(std::move(name));
    return wanted;
}

bool SoundsAhead::Make(const Themes::Theme* theme, double budget, const std::function<double()>& now) {
    const double start = now();
    std::vector<std::string> wanted = Wanted(theme);
    size_t next = 0;
    while (next < wanted.size()) {
        if (_clips.MakeSlice(wanted[next])) {
            if (_device != nullptr)
                if (std::shared_ptr<const Engine::AudioClip> clip = _clips.Find(wanted[next]))
                    _device->Upload(*clip);
            ++next;
        }
        // The clock is read after the slice, so a call can overrun its budget by up to one slice.
        if (now() - start >= budget)
            break;
    }
    return next < wanted.size();
}

}  // namespace Sounds
