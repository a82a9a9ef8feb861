#pragma once
// A sound player that plays nothing and remembers every request, for headless runs and tests. The
// on/off switch is held in memory (on at first).

#include <optional>
#include <string>
#include <vector>

#include "game/sounds/ISoundPlayer.h"

namespace Sounds {

class QuietSoundPlayer : public ISoundPlayer {
public:
    struct SoundRequest {
        std::optional<std::string> clip;
        std::optional<float> volume;  // none for Play(clip)
        bool randomizePitch = false;
        bool operator==(const SoundRequest&) const = default;
    };

    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void PlayMusic(const std::optional<std::string>& music) override;
    void Play(const std::optional<std::string>& clip) override;
    void Play(const std::optional<std::string>& clip, float volume) override;
    void Play(const std::optional<std::string>& clip, float volume, bool randomizePitch) override;

    // Every request in order, whether sound was on or off.
    const std::vector<std::optional<std::string>>& MusicRequests() const { return _musicRequests; }
    const std::vector<SoundRequest>& SoundRequests() const { return _soundRequests; }
    void Clear();

private:
    bool _enabled = true;
    std::vector<std::optional<std::string>> _musicRequests;
    std::vector<SoundRequest> _soundRequests;
};

}  // namespace Sounds
