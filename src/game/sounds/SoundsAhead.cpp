#include "game/sounds/SoundsAhead.h"

#include <algorithm>

namespace Sounds {

std::vector<std::string> ThemeClipNames(const Themes::Theme& theme) {
    const Themes::SoundsGroup& sounds = theme.sounds;
    std::vector<std::string> names;
    if (sounds.music)
        names.push_back(*sounds.music);
    for (const auto* list :
         {&sounds.movementSounds, &sounds.mergeSounds, &sounds.levelChangeSounds, &sounds.winSounds,
          &sounds.mathGateSounds, &sounds.lockSounds, &sounds.paintSounds})
        names.insert(names.end(), list->begin(), list->end());
    return names;
}

std::vector<std::string> SoundsAhead::Wanted(const Themes::Theme* theme) const {
    std::vector<std::string> candidates = _clips.Prepared();
    if (theme != nullptr) {
        std::vector<std::string> own = ThemeClipNames(*theme);
        candidates.insert(candidates.end(), own.begin(), own.end());
    }
    std::vector<std::string> wanted;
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
        if (_clips.MakeSlice(wanted[next]))
            ++next;
        if (now() - start >= budget)
            break;
    }
    return next < wanted.size();
}

}  // namespace Sounds
