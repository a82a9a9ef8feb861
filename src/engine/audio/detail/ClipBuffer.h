#pragma once
// A clip's samples in an OpenAL buffer of one context. The clip keeps the buffer of the context that
// last played it; a voice holds the buffer it plays, so the buffer outlives every voice attached to it.
// Internal to engine/audio.

#include <memory>

#include <AL/al.h>

namespace Engine {
class AudioClip;
}

namespace Engine::detail {

class AudioContext;

class ClipBuffer {
public:
    // The clip's buffer on the context, uploaded on first use. Null when the context has no OpenAL or
    // OpenAL refused the data (logged).
    static std::shared_ptr<ClipBuffer> For(const std::shared_ptr<AudioContext>& context,
                                           const AudioClip& clip);

    ClipBuffer(std::shared_ptr<AudioContext> context, ALuint id) : _context(std::move(context)), _id(id) {}
    ClipBuffer(const ClipBuffer&) = delete;
    ClipBuffer& operator=(const ClipBuffer&) = delete;
    ~ClipBuffer();

    ALuint Id() const { return _id; }
    const AudioContext* Context() const { return _context.get(); }

private:
    std::shared_ptr<AudioContext> _context;
    ALuint _id;
};

}  // namespace Engine::detail
