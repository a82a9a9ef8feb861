/*
 * Opens one audio context for the preferred output, keeps it through a shared pointer and answers
 * both queries from it.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/detail/AudioContext.h"

namespace Engine {

AudioDevice::AudioDevice(AudioOutput preferred) : _context(detail::AudioContext::Open(preferred)) {}

AudioDevice::~AudioDevice() = default;

AudioOutput AudioDevice::Output() const {
    return _context->Output();
}

const std::string& AudioDevice::DeviceName() const {
    return _context->DeviceName();
}

}  // namespace Engine
