/*
 * Plays music and one-shots through three sources, so that looping music, plain effects and
 * random-pitch effects keep separate settings. The effect calls check the stored switch first and
 * then resolve the name through FindClip. Music runs as a chain: PlayMusic records the request,
 * StartMusic fades the current track out, StartWhenMade swaps the clip and fades it in. _musicFade
 * holds the running step, so killing it ends the chain.
 */
#include "game/sounds/SoundPlayer.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Sounds {

SoundPlayer::SoundPlayer(Services::Settings& settings, Engine::IKeyValueStore& store,
                         Engine::AudioDevice& device, std::shared_ptr<Engine::AudioMixer> mixer,
                         std::shared_ptr<const Engine::ClipLibrary> clips, Engine::TweenRunner& tweens,
                         Engine::Random& random)
    : _settings(settings),
      _store(store),
      _tweens(tweens),
      _random(random),
      _clips(std::move(clips)),
      _audioSource(device),
      _musicSource(device),
      _randomPitchSource(device),
      _audioMixer(std::move(mixer)) {
    if (_audioMixer == nullptr || _clips == nullptr)
        throw std::invalid_argument("SoundPlayer: needs a mixer and a clip library");
    _masterGroup = _audioMixer->FindGroup(kMasterGroup);
    if (_masterGroup == nullptr || !_audioMixer->GetFloat(kMasterVolumeParameter))
        throw std::invalid_argument("SoundPlayer: mixer '" + _audioMixer->Name() + "' has no group '" +
                                    std::string(kMasterGroup) + "' or no parameter '" +
                                    std::string(kMasterVolumeParameter) + "'");
    _audioSource.SetGroup(_masterGroup);
    _musicSource.SetGroup(_masterGroup);
    _randomPitchSource.SetGroup(_masterGroup);
    _musicSource.SetLoop(true);
    // Only a later theme change reaches this handler; until then all three sources stay on the
    // master group and no music is requested.
    _themeSubscription = _settings.ThemeChanged.Subscribe(
        [this](std::shared_ptr<Themes::Theme> theme) { OnThemeChanged(theme); });
}

// The subscription and the fade's callbacks capture this, so both must end before the members they
// use are destroyed.
SoundPlayer::~SoundPlayer() {
    _settings.ThemeChanged.Unsubscribe(_themeSubscription);
    _musicFade.Kill();
}

bool SoundPlayer::Enabled() const {
    return _store.GetInt(kEnabledKey, 1) == 1;
}

void SoundPlayer::SetEnabled(bool enabled) {
    // Read before the write below, because Enabled answers from the store.
    const bool wasEnabled = Enabled();
    _store.SetInt(kEnabledKey, enabled ? 1 : 0);
    // Switching off only turns the master volume down and leaves the music source running.
    // Switching on again can therefore carry on with the same track, without a restart.
    _audioMixer->SetFloat(kMasterVolumeParameter, enabled ? kOnDecibels : kOffDecibels);
    if (!enabled || wasEnabled)
        return;
    // Music requested while sound was off did not start; bring up the latest request unless it plays.
    bool current = _requestedMusic && _musicSource.Clip() != nullptr &&
                   _musicSource.Clip() == _clips->Find(*_requestedMusic) && _musicSource.IsMainVoicePlaying();
    if (!current)
        StartMusic(_requestedMusic);
}

void SoundPlayer::PlayMusic(const std::optional<std::string>& music) {
    // Recorded even while sound is off, so that SetEnabled can start the latest request later.
    _requestedMusic = music;
    if (!Enabled())
        return;
    StartMusic(music);
}

void SoundPlayer::Play(const std::optional<std::string>& clip) {
    if (!Enabled())
        return;
    if (auto found = FindClip(clip))
        _audioSource.PlayOneShot(std::move(found));
}

void SoundPlayer::Play(const std::optional<std::string>& clip, float volume) {
    if (!Enabled())
        return;
    _audioSource.SetVolume(volume);
    Play(clip);
}

void SoundPlayer::Play(const std::optional<std::string>& clip, float volume, bool randomizePitch) {
    if (!Enabled())
        return;
    if (!randomizePitch) {
        Play(clip, volume);
        return;
    }
    // Pitch and volume are set on a source of their own, so the random pitch and this volume never
    // carry over to the plain one-shots.
    _randomPitchSource.SetPitch(_random.Range(kMinRandomPitch, kMaxRandomPitch));
    _randomPitchSource.SetVolume(volume);
    if (auto found = FindClip(clip))
        _randomPitchSource.PlayOneShot(std::move(found));
}

void SoundPlayer::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    std::shared_ptr<Engine::AudioMixerGroup> group;
    if (const auto& name = theme->AudioOutputGroup()) {
        group = _audioMixer->FindGroup(*name);
        if (group == nullptr)
            Engine::Log::Warning("Sound: mixer '" + _audioMixer->Name() + "' has no group '" + *name +
                                 "'; the effects of theme '" + theme->Name() + "' go straight to the output");
    }
    // An empty group is set on purpose when the theme names none, so the previous theme's group
    // does not linger. The music source is not touched and stays on the master group.
    _audioSource.SetGroup(group);
    _randomPitchSource.SetGroup(group);
    PlayMusic(theme->Music());
}

void SoundPlayer::StartMusic(const std::optional<std::string>& music) {
    // Whatever fade runs belongs to an older request; it must not start its track any more.
    _musicFade.Kill();
    if (!music) {
        _musicSource.Stop();
        return;
    }
    // A track not made yet is made while the current one fades out.
    _clips->Prepare(*music);
    // With no track playing yet, the fade still runs its full length before the first one starts.
    FadeMusic(0.0f, [this, music] { StartWhenMade(music); });
}

// Expects a name: StartMusic has already dealt with none, so *music is valid here.
void SoundPlayer::StartWhenMade(const std::optional<std::string>& music) {
    // A track made in slices in idle time (one thread) is waited for, a fade's length at a time, where
    // making the rest at once would stop a frame.
    if (_clips->MakesAhead() == Engine::ClipLibrary::Ahead::InSlices && _clips->Contains(*music) &&
        !_clips->IsMade(*music)) {
        // The volume is already 0, so this fade serves as a timer. It is stored in _musicFade like
        // the others, so a newer request still cancels the waiting.
        FadeMusic(0.0f, [this, music] { StartWhenMade(music); });
        return;
    }
    // A name the library does not contain skips the wait above and ends here as null: FindClip
    // logs it and the old track stops.
    std::shared_ptr<const Engine::AudioClip> clip = FindClip(music);
    _musicSource.SetClip(clip);
    if (clip == nullptr) {
        _musicSource.Stop();
        return;
    }
    _musicSource.Play();
    FadeMusic(1.0f, nullptr);
}

void SoundPlayer::FadeMusic(float volume, std::function<void()> onComplete) {
    _musicFade = _tweens
                     .To([this] { return _musicSource.Volume(); },
                         [this](float value) { _musicSource.SetVolume(value); }, volume, kFadeSeconds)
                     .SetTarget(&_musicSource);
    if (onComplete)
        _musicFade.OnComplete(std::move(onComplete));
}

std::shared_ptr<const Engine::AudioClip> SoundPlayer::FindClip(const std::optional<std::string>& name) {
    if (!name)
        return nullptr;
    auto clip = _clips->Find(*name);
    // insert reports true only for a name not seen before, so a missing clip that is asked for on
    // every move is logged once.
    if (clip == nullptr && _reportedMissing.insert(*name).second)
        Engine::Log::Warning("Sound: no clip named '" + *name + "'");
    return clip;
}

}  // namespace Sounds
