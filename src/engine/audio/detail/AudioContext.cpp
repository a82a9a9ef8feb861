#include "engine/audio/detail/AudioContext.h"

#include <cstdlib>
#include <filesystem>

#include <AL/al.h>

#include "engine/core/Log.h"

namespace Engine::detail {

namespace {

// Whether a default device can exist at all: a chosen OpenAL backend, a sound card, or a sound server's
// socket. Without any, opening the default device only fills stderr with the sound library's errors.
// In a browser the page's audio is the device, always there.
bool MayHaveOutputDevice() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    if (std::getenv("ALSOFT_DRIVERS") != nullptr || std::getenv("PULSE_SERVER") != nullptr)
        return true;
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr)
        return false;
    const std::filesystem::path dir(runtime);
    return std::filesystem::exists(dir / "pulse" / "native", error) ||
           std::filesystem::exists(dir / "pipewire-0", error);
#endif
}

}  // namespace

std::shared_ptr<AudioContext> AudioContext::Open(AudioOutput preferred) {
    auto context = std::make_shared<AudioContext>();
    if (preferred == AudioOutput::Device && MayHaveOutputDevice() && context->OpenDevice()) {
        context->_output = AudioOutput::Device;
        Log::Info("Audio: playing on '" + context->_deviceName + "'");
        return context;
    }
    if (preferred != AudioOutput::None) {
        // No OpenAL context where nothing can be heard: the sources keep time themselves.
        context->_output = AudioOutput::Silent;
        context->_deviceName = "silent output";
        if (preferred == AudioOutput::Device)
            Log::Warning("Audio: no output device could be opened; sound plays silently");
        else
            Log::Info("Audio: playing silently");
        return context;
    }
    context->_output = AudioOutput::None;
    Log::Info("Audio: off");
    return context;
}

AudioContext::~AudioContext() {
    Close();
}

bool AudioContext::MakeCurrent() const {
    if (_context == nullptr)
        return false;
    if (alcGetCurrentContext() != _context)
        alcMakeContextCurrent(_context);
    return true;
}

bool AudioContext::OpenDevice() {
    // OpenAL Soft picks its backend once per process, at its first call, from ALSOFT_DRIVERS: a second
    // open after a failed one lands on the same backend, so a missing device falls through to Silent.
    _device = alcOpenDevice(nullptr);
    if (_device == nullptr)
        return false;
    if (!CreateContext(nullptr)) {
        Close();
        return false;
    }
    const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
    _deviceName = name != nullptr ? name : "";
    return true;
}

bool AudioContext::CreateContext(const int* attributes) {
    _context = alcCreateContext(_device, attributes);
    if (_context == nullptr)
        return false;
    alcMakeContextCurrent(_context);
    // Every source is a plain stereo or mono voice: no distance model, no positions.
    alDistanceModel(AL_NONE);
    return true;
}

void AudioContext::Close() {
    if (_context != nullptr) {
        if (alcGetCurrentContext() == _context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        _context = nullptr;
    }
    if (_device != nullptr) {
        alcCloseDevice(_device);
        _device = nullptr;
    }
}

}  // namespace Engine::detail
