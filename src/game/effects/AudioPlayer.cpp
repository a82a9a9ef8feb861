/*
 * Plays a sound effect through an optional audio source, keeping the EffectPlayer base in step
 * with it. Fade sets the target volume and the stop flag, which FadeTask reads as it runs; without
 * a source the volume steps are skipped.
 */
#include "game/effects/AudioPlayer.h"

#include <algorithm>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"

namespace Effects {

void AudioPlayer::Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) {
    EffectPlayer::Play(parent, position, rotation);
    if (!audioSource)
        return;
    // Set on each play because a finished fade leaves the source at endVolume.
    audioSource->SetVolume(startVolume);
    audioSource->Play();
}

void AudioPlayer::Stop() {
    // Ends a running fade first, so it cannot go on changing the volume after the stop.
    TryToStopFade();
    if (audioSource)
        audioSource->Stop();
    EffectPlayer::Stop();
}

void AudioPlayer::Fade() {
    TryToStopFade();
    // Set before the base's Fade, so that the fade task finds its target and stop flag ready.
    withStop = true;
    endVolume = 0;
    EffectPlayer::Fade();
}

bool AudioPlayer::IsPlaying() const {
    return audioSource && audioSource->IsPlaying();
}

bool AudioPlayer::IsLooping() const {
    return audioSource && audioSource->Loop();
}

Engine::Task<> AudioPlayer::FadeTask(Engine::CancellationToken token) {
    const Engine::Scheduler& scheduler = Engine::Scheduler::RequireCurrent();
    // Copied once, so changing fadeRealTime during a fade cannot mix readings of two clocks.
    const bool realTime = fadeRealTime;
    auto now = [&scheduler, realTime] { return realTime ? scheduler.RealTime() : scheduler.GameTime(); };
    const float from = audioSource ? audioSource->Volume() : 0.0f;
    const double start = now();
    for (;;) {
        const double elapsed = now() - start;
        // Written as a negation so that zero, negative and NaN fade times all end at once, before
        // the division below.
        if (!(fadeTime > 0) || elapsed >= fadeTime)
            break;
        if (audioSource) {
            // From volume 0.8 to 0 over 1.5 seconds, 0.75 seconds in gives t = 0.5 and volume 0.4.
            const float t = std::clamp(static_cast<float>(elapsed / fadeTime), 0.0f, 1.0f);
            audioSource->SetVolume(from + (endVolume - from) * t);
        }
        co_await Engine::NextFrame(token);
    }
    if (audioSource)
        audioSource->SetVolume(endVolume);
    if (withStop)
        Stop();
}

}  // namespace Effects
