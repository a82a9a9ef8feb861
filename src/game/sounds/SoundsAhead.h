#pragma once
// Makes the clips a player is about to hear before they play, a slice at a time, where the game has one
// thread (the web) and a clip made when it first plays would stop a frame for it (a music loop takes
// about half a second on a slow phone). Each call works for at most the time it is given: the clips
// Prepare asked for first (the next track, while the current one fades out), then the theme's music,
// then its effects. Other themes' clips wait until their theme comes.
//
//     Sounds::SoundsAhead ahead(clips);
//     ahead.Make(settings.Theme().get(), 0.002, Now);   // once a frame

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"

#include "game/themes/Theme.h"

namespace Sounds {

class SoundsAhead {
public:
    explicit SoundsAhead(const Engine::ClipLibrary& clips) : _clips(clips) {}

    // The clips worth making ahead, in order: the prepared ones, then the theme's (music first), each
    // once, only those the library has and has not made. No theme: the prepared ones alone.
    std::vector<std::string> Wanted(const Themes::Theme* theme) const;

    // Makes slices of the wanted clips until `now` (seconds) has passed `budget` seconds since the call
    // began, or none is left; at least one slice when one is left. Whether one is left afterwards.
    bool Make(const Themes::Theme* theme, double budget, const std::function<double()>& now);

private:
    const Engine::ClipLibrary& _clips;
};

// Every clip name the theme plays: its music, then each kind of effect.
std::vector<std::string> ThemeClipNames(const Themes::Theme& theme);

}  // namespace Sounds
