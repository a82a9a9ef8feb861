#include "engine/audio/detail/AudioContext.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/core/Log.h"

namespace Engine::detail {

namespace {

// The loopback device's format: what a small output device would run at.
constexpr int kSilentSampleRate = 44100;
constexpr int kSilentChunkFrames = 512;

}  // namespace

namespace {

// Whether a default device can exist at all: a chosen OpenAL backend, a sound card, or a sound server's
// socket. Without any, opening the default device only fills stderr with the sound library's errors.
bool MayHaveOutputDevice() {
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
}

}  // namespace

std::shared_ptr<AudioContext> AudioContext::Open(AudioOutput preferred) {
    auto context = std::make_shared<AudioContext>();
    if (preferred == AudioOutput::Device && MayHaveOutputDevice() && context->OpenDevice()) {
        context->_output = AudioOutput::Device;
        Log::Info("Audio: playing on '" + context->_deviceName + "'");
        return context;
    }
    if (preferred != AudioOutput::None && context->OpenSilent()) {
        context->_output = AudioOutput::Silent;
        if (preferred == AudioOutput::Device)
            Log::Warning("Audio: no output device could be opened; sound plays silently");
        else
            Log::Info("Audio: playing silently");
        return context;
    }
    context->_output = AudioOutput::None;
    if (preferred == AudioOutput::None)
        Log::Info("Audio: off");
    else
        Log::Warning("Audio: OpenAL could not be started; sound is off");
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

bool AudioContext::OpenSilent() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        return false;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr)
        return false;
    _device = openLoopback(nullptr);
    if (_device == nullptr)
        return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kSilentSampleRate,
                                 0};
    if (!CreateContext(attributes)) {
        Close();
        return false;
    }
    _deviceName = "silent output";
    _renderThread = std::jthread([this](std::stop_token stop) { RenderSilently(stop); });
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
    if (_renderThread.joinable()) {
        _renderThread.request_stop();
        _renderThread.join();
    }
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

void AudioContext::RenderSilently(std::stop_token stop) {
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::vector<ALshort> scratch(static_cast<size_t>(kSilentChunkFrames) * 2);
    using Clock = std::chrono::steady_clock;
    const auto chunk = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kSilentChunkFrames) / kSilentSampleRate));
    auto next = Clock::now();
    while (!stop.stop_requested()) {
        // OpenAL locks the device while it mixes, as it does for its own output threads.
        renderSamples(_device, scratch.data(), kSilentChunkFrames);
        next += chunk;
        auto now = Clock::now();
        if (next < now - chunk * 8)
            next = now;  // fell far behind (a stopped debugger): keep real time, drop the backlog
        std::this_thread::sleep_until(next);
    }
}

}  // namespace Engine::detail
