#pragma once
// An effect that is a sound: playing starts the source's clip at startVolume, stopping silences it,
// fading moves the volume to zero over fadeTime seconds (game time, or real time with fadeRealTime)
// and then stops. It plays while the source plays and loops when the source loops.

#include <memory>

#include "engine/audio/AudioSource.h"

#include "game/effects/EffectPlayer.h"

namespace Effects {

class AudioPlayer : public EffectPlayer {
public:
    static constexpr float kDefaultFadeTime = 1.5f;

    // The source with the clip, volume, loop flag and mixer group of the effect; none plays nothing.
    std::shared_ptr<Engine::AudioSource> audioSource;
    float fadeTime = kDefaultFadeTime;
    bool fadeRealTime = false;
    float startVolume = 1;
    float endVolume = 0;    // where the fade task takes the volume
    bool withStop = false;  // whether the fade task stops the player at its end

    void Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) override;
    void Stop() override;
    void Fade() override;
    bool IsPlaying() const override;
    bool IsLooping() const override;

protected:
    // Moves the volume linearly from where it is to endVolume over fadeTime, on the chosen clock, then
    // sets endVolume exactly and stops the player when withStop is set.
    Engine::Task<> FadeTask(Engine::CancellationToken token) override;
};

}  // namespace Effects
