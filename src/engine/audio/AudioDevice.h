#pragma once
// The sound output the game plays through, opened once at start-up over OpenAL Soft. It tries the
// system's default device first; where there is none (CI, Xvfb, a machine without a sound card) it
// plays silently through the same sources, clips and mixer, without an OpenAL context: sources keep
// time themselves, so every code path runs everywhere. Never throws for a missing device; one log line
// says which output it got.
//
//     Engine::AudioDevice device;                                // or AudioDevice(AudioOutput::Silent)
//     Engine::AudioSource effects(device);
//     effects.PlayOneShot(clips.Find("merge_pop_1"));
//
// Sources and clip buffers keep the OpenAL device open until the last of them is gone, so their order
// of destruction does not matter. Main thread only.

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace Engine {

class AudioClip;

namespace detail {
class AudioContext;
}

class AudioDevice {
public:
    // Tries `preferred`, then each output after it in the order Device, Silent, None.
    explicit AudioDevice(AudioOutput preferred = AudioOutput::Device);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    AudioOutput Output() const;
    // OpenAL's name of the device, "silent output", or empty for None.
    const std::string& DeviceName() const;

    const std::shared_ptr<detail::AudioContext>& Context() const { return _context; }

    // Hands the clip's samples to the output ahead of its first play, which would otherwise upload them
    // in the frame that plays it; again for a clip already there costs nothing. Whether the clip is
    // on the output now (false on the silent output and where OpenAL refused it, logged).
    bool Upload(const AudioClip& clip) const;

private:
    std::shared_ptr<detail::AudioContext> _context;
};

}  // namespace Engine
