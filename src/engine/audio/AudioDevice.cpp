/*
 * Forwards its queries to the context opened by the constructor; Upload asks for a clip buffer
 * only when the output is Device, and otherwise returns false without trying.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/detail/AudioContext.h"
#include "engine/audio/detail/ClipBuffer.h"

namespace Engine {

AudioDevice::AudioDevice(AudioOutput preferred) : _context(detail::AudioContext::Open(preferred)) {}

AudioDevice::~AudioDevice() = default;

AudioOutput AudioDevice::Output() const {
    return _context->Output();
}

const std::string& AudioDevice::DeviceName() const {
    return _context->DeviceName();
}

bool AudioDevice::Upload(const AudioClip& clip) const {
    return _context->Output() == AudioOutput::Device && detail::ClipBuffer::For(_context, clip) != nullptr;
}

}  // namespace Engine
