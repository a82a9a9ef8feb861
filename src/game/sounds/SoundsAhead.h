#pragma once
// Makes the clips a player is about to hear before they play, a slice at a time, where the game has one
// thread (the web) and a clip made when it first plays would stop a frame for it (a music loop takes
// about half a second on a slow phone). Each call works for at most the time it is given: the theme's
// effects first (a swipe plays them at once, and each is small), then the clips Prepare asked for (the
// next track, while the current one fades out, which waits for it), then the theme's music. Other
// themes' clips wait until their theme comes. Given a device, each clip it finishes goes to the
// device's output at once, so that neither making nor uploading falls in the frame that first plays it.
//
//     Sounds::SoundsAhead ahead(clips, &device);
//     ahead.Make(settings.Theme().get(), 0.002, Now);   // once a frame

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"

#include "game/themes/Theme.h"

namespace Sounds {

class SoundsAhead {
public:
    explicit SoundsAhead(const Engine::ClipLibrary& clips, const Engine::AudioDevice* device = nullptr)
        : _clips(clips), _device(device) {}

    // The clips worth making ahead, in order: the theme's effects, the prepared ones, then the theme's
    // music, each once, only those the library has and has not made. No theme: the prepared ones alone.
    std::vector<std::string> Wanted(const Themes::Theme* theme) const;

    // Makes slices of the wanted clips until `now` (seconds) has passed `budget` seconds since the call
    // began, or none is left; at least one slice when one is left. Whether one is left afterwards.
    bool Make(const Themes::Theme* theme, double budget, const std::function<double()>& now);

private:
    const Engine::ClipLibrary& _clips;
    const Engine::AudioDevice* _device;
};

// Every effect's clip name the theme plays, each kind in turn (moves and merges first).
std::vector<std::string> ThemeEffectNames(const Themes::Theme& theme);

}  // namespace Sounds
