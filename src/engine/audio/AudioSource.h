#pragma once
// A sound emitter without a position: one main voice for the source's clip (music, a loop, anything
// that is started, faded and stopped) and a small pool of voices for one-shots that overlap without
// cutting each other (pops of several merges in one swipe).
//
//     Engine::AudioSource music(device);
//     music.SetLoop(true);
//     music.SetGroup(mixer.Master());
//     music.SetClip(clips.Find("sunrise_theme"));
//     music.Play();
//     tweens.To([&] { return music.Volume(); }, [&](float v) { music.SetVolume(v); }, 0.0f, 0.5f);
//
// Gains: the main voice plays at Volume() times the group's effective gain and follows both at once.
// A one-shot starts at Volume() times its volume scale, at Pitch(), and keeps those while it plays;
// the group's gain (a fade or a mute of the mixer) reaches it at once. With all one-shot voices busy,
// the one that started first is cut for the new one. On the silent output (no device) the source keeps
// time itself: a voice plays for its clip's length at its pitch, a looping one until it is stopped.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Event.h"

namespace Engine {

class AudioDevice;

namespace detail {
class AudioContext;
class ClipBuffer;
}  // namespace detail

class AudioSource {
public:
    static constexpr int kDefaultOneShotVoices = 8;

    // oneShotVoices at least 1 (std::invalid_argument otherwise).
    explicit AudioSource(AudioDevice& device, int oneShotVoices = kDefaultOneShotVoices);
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // Another clip stops the main voice; the next Play starts the new one.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _volume; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    // A playback-rate factor, positive and finite (std::invalid_argument otherwise).
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    // Whether the main voice starts over at the clip's end.
    void SetLoop(bool loop);

    // Null: straight to the output, past every mixer group.
    const std::shared_ptr<AudioMixerGroup>& Group() const { return _group; }
    void SetGroup(std::shared_ptr<AudioMixerGroup> group);

    // Plays Clip() from its start on the main voice (restarting it); nothing without a clip.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    // Plays a clip once on a voice of its own; nothing for a null clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The main voice or a one-shot is playing. Always false when the device has no output (None).
    bool IsPlaying() const;
    bool IsMainVoicePlaying() const;
    int PlayingOneShots() const;
    // The gain the main voice plays at (Volume() times the group's effective gain), as OpenAL holds it;
    // 0 before the main voice has a clip and when the device has no output.
    float AppliedGain() const;

private:
    struct Voice {
        unsigned int id = 0;  // the OpenAL source
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<detail::ClipBuffer> buffer;
        float volume = 1;  // the voice's own factor before the group's gain
        uint64_t started = 0;
        // Silent output: whether the voice runs, since when, and at which pitch.
        bool running = false;
        std::chrono::steady_clock::time_point startedAt{};
        float pitch = 1;
    };

    bool Silent() const { return _silent; }
    void StartSilently(Voice& voice, std::shared_ptr<const AudioClip> clip, float volume);
    bool Attach(Voice& voice, std::shared_ptr<const AudioClip> clip);
    void Detach(Voice& voice);
    bool VoicePlaying(const Voice& voice) const;
    Voice* FreeOneShotVoice();
    float GroupGain() const;
    void ApplyGains();

    std::shared_ptr<detail::AudioContext> _context;
    bool _silent;
    std::shared_ptr<const AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    SubscriptionHandle _groupSubscription;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    Voice _main;
    std::vector<Voice> _oneShots;
    size_t _oneShotLimit;
    uint64_t _startCount = 0;
};

}  // namespace Engine
