#pragma once
// The game's sound output over the engine's audio: one looping music source that cross-fades when the
// theme changes, one source for plain one-shot effects and one for effects at a random pitch. The
// player's on/off switch lives in the key-value store under "IsSoundPlayerEnabled" (1 on, 0 off,
// absent on) and silences everything through the mixer's "_MasterVolume" (0 dB on, -80 dB off); while
// it is off nothing new starts.
//
// The music source plays through the mixer's master group; the effect sources through the current
// theme's output group, or straight to the output for a theme without one. A clip name the clip
// library does not know plays nothing (logged once per name).
//
// Music: PlayMusic fades the current track out over 0.5 s, then starts the new one (from its start,
// also when it is the same track) and fades it in over 0.5 s. A newer request kills the fades of the
// older one, so only the latest track starts. A request made while sound is off is remembered: turning
// sound on brings up the latest requested track if it is not the one playing.
//
// Created once by the composition root; the settings, store and tween runner outlive it (the sources
// keep the audio device open themselves).
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"

namespace Sounds {

class SoundPlayer : public ISoundPlayer {
public:
    static constexpr std::string_view kEnabledKey = "IsSoundPlayerEnabled";
    static constexpr std::string_view kMasterVolumeParameter = "_MasterVolume";
    static constexpr std::string_view kMasterGroup = "Master";
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kMinRandomPitch = 0.8f;
    static constexpr float kMaxRandomPitch = 1.2f;

    // The mixer needs a "Master" group and the parameter "_MasterVolume" (std::invalid_argument
    // otherwise). The mixer's volume is left as it is: the stored switch acts through Enabled() until
    // the next write. Random pitches are drawn from `random` (the game passes Random::Presentation()).
    SoundPlayer(Services::Settings& settings, Engine::IKeyValueStore& store, Engine::AudioDevice& device,
                std::shared_ptr<Engine::AudioMixer> mixer, std::shared_ptr<const Engine::ClipLibrary> clips,
                Engine::TweenRunner& tweens, Engine::Random& random);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer() override;

    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    void PlayMusic(const std::optional<std::string>& music) override;
    void Play(const std::optional<std::string>& clip) override;
    void Play(const std::optional<std::string>& clip, float volume) override;
    void Play(const std::optional<std::string>& clip, float volume, bool randomizePitch) override;

    // The three sources, for the developer window and tests.
    const Engine::AudioSource& EffectsSource() const { return _audioSource; }
    const Engine::AudioSource& MusicSource() const { return _musicSource; }
    const Engine::AudioSource& RandomPitchSource() const { return _randomPitchSource; }

private:
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    void StartMusic(const std::optional<std::string>& music);
    void StartWhenMade(const std::optional<std::string>& music);
    void FadeMusic(float volume, std::function<void()> onComplete);
    std::shared_ptr<const Engine::AudioClip> FindClip(const std::optional<std::string>& name);

    Services::Settings& _settings;
    Engine::IKeyValueStore& _store;
    Engine::TweenRunner& _tweens;
    Engine::Random& _random;
    std::shared_ptr<const Engine::ClipLibrary> _clips;

    Engine::AudioSource _audioSource;
    Engine::AudioSource _musicSource;
    Engine::AudioSource _randomPitchSource;
    std::shared_ptr<Engine::AudioMixer> _audioMixer;
    std::shared_ptr<Engine::AudioMixerGroup> _masterGroup;

    Engine::Tween _musicFade;
    std::optional<std::string> _requestedMusic;
    std::set<std::string, std::less<>> _reportedMissing;
    Engine::SubscriptionHandle _themeSubscription;
};

}  // namespace Sounds
