/*
 * Checks and stores a clip's samples. FromFloat converts each float with ToPcm16 and passes the
 * result to the constructor, so both ways of making a clip meet the same checks.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/detail/ClipBuffer.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    // Comes first because the whole-frame check below divides by the channel count.
    if (_channels != 1 && _channels != 2)
        throw std::invalid_argument("AudioClip '" + _name + "': " + std::to_string(_channels) +
                                    " channels (1 or 2 are played)");
    if (_sampleRate <= 0)
        throw std::invalid_argument("AudioClip '" + _name + "': sample rate " + std::to_string(_sampleRate));
    if (_samples.size() % static_cast<size_t>(_channels) != 0)
        throw std::invalid_argument("AudioClip '" + _name + "': " + std::to_string(_samples.size()) +
                                    " samples are not whole stereo frames");
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                               std::span<const float> samples) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float sample : samples)
        pcm.push_back(ToPcm16(sample));
    return AudioClip(std::move(name), sampleRate, channels, std::move(pcm));
}

int16_t AudioClip::ToPcm16(float sample) {
    // NaN is replaced before the clamp, which would let it through to an undefined integer cast.
    // Scaling by 32767 maps -1 to -32767, so -32768 is never produced.
    const float scaled = (std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f)) * 32767.0f;
    // Halves away from zero, as std::lround, without its library call (a loop's million samples).
    // The fraction scaled - whole is exact.
    float whole = std::trunc(scaled);
    // For 0.5, scaled is 16383.5 and whole 16383, which becomes 16384; -0.5 gives -16384.
    if (std::abs(scaled - whole) >= 0.5f)
        whole += std::copysign(1.0f, scaled);
    return static_cast<int16_t>(whole);
}

}  // namespace Engine
