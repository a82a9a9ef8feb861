/*
 * Plays clips through one main voice, driven by Play, and a pool of one-shot voices, driven by
 * PlayOneShot. Each voice remembers its clip, its own volume and the number of its start. On a
 * device, a voice gets an OpenAL source the first time Attach needs one and keeps it until the
 * destructor; on silent output a voice has a start time and a pitch instead, from which
 * VoicePlaying works out whether the clip has ended. The gain sent out is the voice's volume times
 * the group's effective gain, reapplied through the group's GainChanged event.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <AL/al.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/AudioContext.h"
#include "engine/audio/detail/ClipBuffer.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

AudioSource::AudioSource(AudioDevice& device, int oneShotVoices)
    : _context(device.Context()), _silent(_context->Output() == AudioOutput::Silent) {
    if (oneShotVoices < 1)
        throw std::invalid_argument("AudioSource: " + std::to_string(oneShotVoices) + " one-shot voices");
    _oneShotLimit = static_cast<size_t>(oneShotVoices);
}

AudioSource::~AudioSource() {
    // The handler captures this, and the group may outlive the source.
    if (_group != nullptr)
        _group->GainChanged.Unsubscribe(_groupSubscription);
    if (!_context->MakeCurrent())
        return;
    // The sources go first: a buffer cannot be deleted while a source still holds it.
    auto release = [](Voice& voice) {
        if (voice.id == 0)
            return;
        alSourceStop(voice.id);
        alSourcei(voice.id, AL_BUFFER, 0);
        alDeleteSources(1, &voice.id);
        voice.id = 0;
    };
    release(_main);
    for (Voice& voice : _oneShots)
        release(voice);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip)
        return;
    _clip = std::move(clip);
    // Stops the main voice and lets go of the old clip, so the next Play attaches the new one;
    // one-shots play on.
    Detach(_main);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Only the main voice follows; a one-shot keeps the volume it started with.
    _main.volume = _volume;
    if (_main.id != 0 && _context->MakeCurrent())
        alSourcef(_main.id, AL_GAIN, _main.volume * GroupGain());
}

void AudioSource::SetPitch(float pitch) {
    if (!(pitch > 0.0f) || !std::isfinite(pitch))
        throw std::invalid_argument("AudioSource: pitch " + std::to_string(pitch) + " (positive and finite)");
    if (Silent() && _main.running) {
        // The clip time played so far stays; the rest plays at the new rate.
        const auto now = Clock::now();
        // After 1 s at pitch 1, a change to pitch 2 moves the start to 0.5 s ago, and VoicePlaying
        // then finds 0.5 * 2 = 1 s played, as before.
        const auto played = std::chrono::duration<double>(now - _main.startedAt) * _main.pitch;
        _main.startedAt = now - std::chrono::duration_cast<Clock::duration>(played / pitch);
        _main.pitch = pitch;
    }
    _pitch = pitch;
    if (_main.id != 0 && _context->MakeCurrent())
        alSourcef(_main.id, AL_PITCH, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_main.id != 0 && _context->MakeCurrent())
        alSourcei(_main.id, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetGroup(std::shared_ptr<AudioMixerGroup> group) {
    if (group == _group)
        return;
    if (_group != nullptr)
        _group->GainChanged.Unsubscribe(_groupSubscription);
    _group = std::move(group);
    _groupSubscription = {};
    if (_group != nullptr)
        _groupSubscription = _group->GainChanged.Subscribe([this] { ApplyGains(); });
    // Takes effect on voices already playing, without waiting for a gain event; a null group
    // counts as gain 1.
    ApplyGains();
}

void AudioSource::Play() {
    if (_clip != nullptr && Silent()) {
        StartSilently(_main, _clip, _volume);
        return;
    }
    if (_clip == nullptr || !_context->MakeCurrent())
        return;
    if (_main.clip != _clip && !Attach(_main, _clip))
        return;
    _main.volume = _volume;
    alSourcei(_main.id, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    alSourcef(_main.id, AL_PITCH, _pitch);
    alSourcef(_main.id, AL_GAIN, _main.volume * GroupGain());
    alSourcePlay(_main.id);  // a playing voice starts over
    _main.started = ++_startCount;
}

void AudioSource::Stop() {
    // The flags are cleared before the context check, since silent voices are ended by them alone.
    _main.running = false;
    for (Voice& voice : _oneShots)
        voice.running = false;
    if (!_context->MakeCurrent())
        return;
    if (_main.id != 0)
        alSourceStop(_main.id);
    for (Voice& voice : _oneShots) {
        if (voice.id != 0)
            alSourceStop(voice.id);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    // No upper limit: a scale of 1.5 at volume 1 starts the voice at 1.5. Negative values and NaN
    // become 0.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    if (clip != nullptr && Silent()) {
        StartSilently(*FreeOneShotVoice(), std::move(clip), _volume * scale);
        return;
    }
    if (clip == nullptr || !_context->MakeCurrent())
        return;
    Voice* voice = FreeOneShotVoice();
    if (voice == nullptr || (voice->clip != clip && !Attach(*voice, std::move(clip))))
        return;
    voice->volume = _volume * scale;
    alSourcei(voice->id, AL_LOOPING, AL_FALSE);
    alSourcef(voice->id, AL_PITCH, _pitch);
    alSourcef(voice->id, AL_GAIN, voice->volume * GroupGain());
    alSourcePlay(voice->id);
    voice->started = ++_startCount;
}

bool AudioSource::IsPlaying() const {
    return IsMainVoicePlaying() || PlayingOneShots() > 0;
}

bool AudioSource::IsMainVoicePlaying() const {
    return VoicePlaying(_main);
}

int AudioSource::PlayingOneShots() const {
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [this](const Voice& voice) { return VoicePlaying(voice); }));
}

float AudioSource::AppliedGain() const {
    if (Silent())
        return _main.clip != nullptr ? _main.volume * GroupGain() : 0.0f;
    if (_main.id == 0 || !_context->MakeCurrent())
        return 0.0f;
    ALfloat gain = 0;
    alGetSourcef(_main.id, AL_GAIN, &gain);
    return gain;
}

void AudioSource::StartSilently(Voice& voice, std::shared_ptr<const AudioClip> clip, float volume) {
    voice.clip = std::move(clip);
    voice.volume = volume;
    voice.running = true;
    voice.startedAt = Clock::now();
    voice.pitch = _pitch;
    voice.started = ++_startCount;
}

bool AudioSource::Attach(Voice& voice, std::shared_ptr<const AudioClip> clip) {
    // Buffer first: if there is none, the voice is left as it was.
    auto buffer = detail::ClipBuffer::For(_context, *clip);
    if (buffer == nullptr)
        return false;
    if (voice.id == 0) {
        // Clears any earlier error, so that the check below sees only the result of alGenSources.
        alGetError();
        alGenSources(1, &voice.id);
        if (alGetError() != AL_NO_ERROR) {
            voice.id = 0;
            Log::Error("Audio: OpenAL has no source left for clip '" + clip->Name() + "'");
            return false;
        }
        // With its position left at the default origin, a relative source sits at the listener, so
        // distance does not change its volume.
        alSourcei(voice.id, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // OpenAL refuses a new AL_BUFFER on a source that is playing. The voice's old buffer reference
    // is dropped only after the source has switched.
    alSourceStop(voice.id);
    alSourcei(voice.id, AL_BUFFER, static_cast<ALint>(buffer->Id()));
    voice.clip = std::move(clip);
    voice.buffer = std::move(buffer);
    return true;
}

void AudioSource::Detach(Voice& voice) {
    voice.running = false;
    if (voice.id != 0 && _context->MakeCurrent()) {
        alSourceStop(voice.id);
        alSourcei(voice.id, AL_BUFFER, 0);
    }
    voice.clip = nullptr;
    voice.buffer = nullptr;
}

bool AudioSource::VoicePlaying(const Voice& voice) const {
    if (Silent()) {
        if (!voice.running || voice.clip == nullptr)
            return false;
        if (&voice == &_main && _loop)
            return true;
        const std::chrono::duration<double> elapsed = Clock::now() - voice.startedAt;
        // A 3 s clip at pitch 2 counts as playing for 1.5 s.
        return elapsed.count() * voice.pitch < static_cast<double>(voice.clip->Length());
    }
    if (voice.id == 0 || !_context->MakeCurrent())
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Picks an idle voice, then a new one while under the limit, and otherwise the voice with the
// smallest start number: with a limit of 3 and starts 5, 6 and 7 it cuts off 5. The limit is at
// least 1, so that last search has a voice to find.
AudioSource::Voice* AudioSource::FreeOneShotVoice() {
    for (Voice& voice : _oneShots) {
        if (!VoicePlaying(voice))
            return &voice;
    }
    if (_oneShots.size() < _oneShotLimit)
        return &_oneShots.emplace_back();
    return &*std::min_element(_oneShots.begin(), _oneShots.end(),
                              [](const Voice& a, const Voice& b) { return a.started < b.started; });
}

float AudioSource::GroupGain() const {
    return _group != nullptr ? _group->EffectiveGain() : 1.0f;
}

// Runs on each GainChanged of the group. Every voice keeps its own volume and only the group
// factor is renewed.
void AudioSource::ApplyGains() {
    if (!_context->MakeCurrent())
        return;
    float groupGain = GroupGain();
    if (_main.id != 0)
        alSourcef(_main.id, AL_GAIN, _main.volume * groupGain);
    for (Voice& voice : _oneShots) {
        if (voice.id != 0)
            alSourcef(voice.id, AL_GAIN, voice.volume * groupGain);
    }
}

}  // namespace Engine
