#pragma once
// One sound as 16-bit PCM: mono or interleaved stereo samples at a sample rate. Clips are immutable and
// shared (std::shared_ptr<const AudioClip>) between the clip library and the sources playing them; a
// clip is handed to OpenAL the first time a source plays it (or ahead, AudioDevice::Upload) and stays
// there while the clip lives.
//
// Make one from samples, from float samples in [-1, 1] (the synthesizer's output), or from a WAV file
// with WavFile::Read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

namespace detail {
class ClipBuffer;
}

class AudioClip {
public:
    // channels 1 or 2, sampleRate > 0, samples interleaved and a whole number of frames; otherwise
    // std::invalid_argument.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    // Float samples are clamped to [-1, 1] and scaled to 16 bits.
    static AudioClip FromFloat(std::string name, int sampleRate, int channels,
                               std::span<const float> samples);
    // One float sample as FromFloat stores it (NaN as silence).
    static int16_t ToPcm16(float sample);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    size_t FrameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    const std::vector<int16_t>& Samples() const { return _samples; }

private:
    friend class detail::ClipBuffer;

    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<int16_t> _samples;
    // The OpenAL buffer of the device that last played the clip (see detail::ClipBuffer).
    mutable std::shared_ptr<detail::ClipBuffer> _buffer;
};

}  // namespace Engine
