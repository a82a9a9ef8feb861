/*
 * Appends each request to one of two lists, music or one-shots, in the order the calls come.
 */
#include "game/sounds/QuietSoundPlayer.h"

namespace Sounds {

void QuietSoundPlayer::PlayMusic(const std::optional<std::string>& music) {
    _musicRequests.push_back(music);
}

void QuietSoundPlayer::Play(const std::optional<std::string>& clip) {
    // The empty volume keeps this request distinct from Play(clip, 1.0f).
    _soundRequests.push_back({clip, {}, false});
}

void QuietSoundPlayer::Play(const std::optional<std::string>& clip, float volume) {
    _soundRequests.push_back({clip, volume, false});
}

void QuietSoundPlayer::Play(const std::optional<std::string>& clip, float volume, bool randomizePitch) {
    _soundRequests.push_back({clip, volume, randomizePitch});
}

// Forgets the requests but leaves the on/off switch as it is.
void QuietSoundPlayer::Clear() {
    _musicRequests.clear();
    _soundRequests.clear();
}

}  // namespace Sounds
