#pragma once
// Sound output as the game asks for it: music per theme and one-shot clips, by clip name. A clip of
// none (an empty pick from a theme's list) plays nothing; music of none stops the music. Enabled is the
// player's on/off switch for all sound.

#include <optional>
#include <string>

namespace Sounds {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void PlayMusic(const std::optional<std::string>& music) = 0;
    virtual void Play(const std::optional<std::string>& clip) = 0;
    // The volume stays for later one-shots too.
    virtual void Play(const std::optional<std::string>& clip, float volume) = 0;
    // With randomizePitch the clip plays once at a random pitch in [0.8, 1.2] and the given volume.
    virtual void Play(const std::optional<std::string>& clip, float volume, bool randomizePitch) = 0;
};

}  // namespace Sounds
