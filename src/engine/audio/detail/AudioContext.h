#pragma once
// The OpenAL device and context behind an AudioDevice (none for the silent output and for None). Clip buffers
// and sources hold it too, so the device closes only after the last of them is gone. Several may be alive at
// once (tests open one after another while old clips still hold theirs): every OpenAL call is made after
// MakeCurrent. Internal to engine/audio.

#include <memory>
#include <string>

#include <AL/alc.h>

#include "engine/audio/AudioOutput.h"

namespace Engine::detail {

class AudioContext {
public:
    // Tries the preferred output first, then each one after it (Device, Silent, None); logs one line
    // with what it got.
    static std::shared_ptr<AudioContext> Open(AudioOutput preferred);

    AudioContext() = default;
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;
    ~AudioContext();

    AudioOutput Output() const { return _output; }
    const std::string& DeviceName() const { return _deviceName; }
    // Makes this context OpenAL's current one; false when there is no OpenAL context (Silent, None).
    bool MakeCurrent() const;

private:
    bool OpenDevice();
    bool CreateContext(const int* attributes);
    void Close();

    AudioOutput _output = AudioOutput::None;
    std::string _deviceName;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
};

}  // namespace Engine::detail
