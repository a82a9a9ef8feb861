/*
 * Uploads a clip's samples to OpenAL once per context and caches the result on the clip, so later
 * calls with the same context reuse it.
 */
#include "engine/audio/detail/ClipBuffer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/AudioContext.h"
#include "engine/core/Log.h"

namespace Engine::detail {

std::shared_ptr<ClipBuffer> ClipBuffer::For(const std::shared_ptr<AudioContext>& context,
                                            const AudioClip& clip) {
    if (clip._buffer != nullptr && clip._buffer->Context() == context.get())
        return clip._buffer;
    if (!context->MakeCurrent())
        return nullptr;
    // Clears any earlier error, which would otherwise be blamed on the next call.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: no buffer for clip '" + clip.Name() + "'");
        return nullptr;
    }
    // Owned before the upload, so a refused upload still deletes the OpenAL buffer on return.
    auto buffer = std::make_shared<ClipBuffer>(context, id);
    const auto& samples = clip.Samples();
    alBufferData(id, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL refused the samples of clip '" + clip.Name() + "'");
        return nullptr;
    }
    clip._buffer = buffer;
    return buffer;
}

ClipBuffer::~ClipBuffer() {
    // The context member is released after this body, so it is still open here.
    if (_context->MakeCurrent())
        alDeleteBuffers(1, &_id);
}

}  // namespace Engine::detail
