#pragma once
// The audio assets the game makes instead of shipping them: every clip the shipped themes name,
// synthesized when it is first played (a fraction of a millisecond per effect, about 0.1 s per music
// loop in a release build, made in slices where it is made ahead in idle time), and the mixer "AudioMixer"
// the sound player plays through.
//
//     auto clips = Sounds::SoundAssets::CreateClips();
//     auto mixer = Sounds::SoundAssets::CreateMixer(themes);
//     Sounds::SoundPlayer player(settings, store, device, mixer, clips, tweens, Engine::Random::Presentation());

#include <memory>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"

#include "game/themes/ThemesConfig.h"

namespace Sounds {

class SoundAssets {
public:
    static constexpr std::string_view kMixerName = "AudioMixer";

    // The clips of every shipped theme under the names their files use: merge pops and shimmers, gate
    // chime and hum, lock click and clank, paint dabs and glows, the win jingles, the level-change
    // swooshes, the move whooshes, the theme effects' twinkles, and one music loop per theme. Each is a
    // deferred clip, made when it is first found (or prepared), so only what plays takes memory.
    static std::shared_ptr<Engine::ClipLibrary> CreateClips();

    // The master group "Master" with its volume exposed as "_MasterVolume" (decibels), and under it one
    // group for every output group the themes name.
    static std::shared_ptr<Engine::AudioMixer> CreateMixer(const Themes::ThemesConfig& themes);
};

}  // namespace Sounds
