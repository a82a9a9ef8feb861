// The audio the game makes at start-up: every clip the shipped themes name exists and is a usable
// sound, and the mixer has what the sound player and the themes route to.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/sounds/SoundAssets.h"
#include "game/themes/ThemesConfig.h"

using Sounds::SoundAssets;

namespace {

// The macro has to be defined by the build. As a namespace-scope constant the path is ready before
// the suite set-up reads it.
const std::filesystem::path kThemesDirectory = std::filesystem::path(MERGEWAY_ASSETS_DIR) / "themes";

// Every "sounds" list anywhere in an animation asset's parameters.
void CollectSounds(const nlohmann::json& json, std::set<std::string>& names) {
    // Walks the tree depth first. A "sounds" array is taken whole and not searched further, while
    // a "sounds" key holding something else is descended into like any other. Scalars end the
    // walk, and a list entry that is not a string makes the conversion throw. The set drops names
    // that occur twice.
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (key == "sounds" && value.is_array()) {
                for (const auto& name : value)
                    names.insert(name.get<std::string>());
            } else {
                CollectSounds(value, names);
            }
        }
    } else if (json.is_array()) {
        for (const auto& value : json)
            CollectSounds(value, names);
    }
}

// Loads the themes and the clip library once for the whole suite, so a clip is not synthesised
// again for each test. The tests share both objects and must not rely on a clip being still
// unmade.
class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _themes = new Themes::ThemesConfig(Themes::ThemesConfig::Load(kThemesDirectory));
        _clips = new std::shared_ptr<Engine::ClipLibrary>(SoundAssets::CreateClips());
    }
    static void TearDownTestSuite() {
        delete _themes;
        delete _clips;
    }

    static inline Themes::ThemesConfig* _themes = nullptr;
    static inline std::shared_ptr<Engine::ClipLibrary>* _clips = nullptr;
};

// Uses a library of its own instead of the shared fixture, because any earlier lookup there would
// already have made clips.
TEST(SoundAssets, NoClipIsMadeBeforeItIsFirstFound) {
    const std::shared_ptr<Engine::ClipLibrary> clips = SoundAssets::CreateClips();
    ASSERT_GE(clips->Size(), 20u);
    for (const std::string& name : clips->Names())
        EXPECT_FALSE(clips->IsMade(name)) << name;
    ASSERT_NE(clips->Find("merge_pop_1"), nullptr);
    EXPECT_TRUE(clips->IsMade("merge_pop_1"));
    // Finding one clip must not make its siblings.
    EXPECT_FALSE(clips->IsMade("merge_pop_2"));
}

TEST_F(ShippedSounds, EveryClipAThemeNamesExistsAndSounds) {
    std::set<std::string> effects, music;
    for (const auto& theme : _themes->themes) {
        const Themes::SoundsGroup& sounds = theme->sounds;
        for (const auto* list :
             {&sounds.mergeSounds, &sounds.mathGateSounds, &sounds.lockSounds, &sounds.paintSounds,
              &sounds.winSounds, &sounds.levelChangeSounds, &sounds.movementSounds})
            effects.insert(list->begin(), list->end());
        ASSERT_TRUE(sounds.music.has_value()) << theme->Name();
        music.insert(*sounds.music);
        const Themes::ThemeAnimatorAssets& animator = theme->animator;
        for (const auto& asset : animator.themeEffects)
            CollectSounds(asset.parameters, effects);
        CollectSounds(animator.winEffect.parameters, effects);
        // These two animations are optional in a theme, hence the check before their parameters
        // are read.
        for (const auto* asset : {&animator.themeChangeAnimation, &animator.levelChangeAnimation}) {
            if (*asset)
                CollectSounds((*asset)->parameters, effects);
        }
    }
    // Guards the loop below, which would pass without checking anything if the lists came back
    // empty.
    ASSERT_GE(effects.size(), 20u) << "the themes' sound lists were read";

    const Engine::ClipLibrary& clips = **_clips;
    for (const std::string& name : effects) {
        SCOPED_TRACE(name);
        auto clip = clips.Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), 0.05f);
        EXPECT_LE(clip->Length(), 2.5f) << "a one-shot";
        const auto& samples = clip->Samples();
        // Finds the sample of greatest magnitude, whatever its sign: between 9000 and -12000 the
        // comparison picks -12000 and the outer call makes it 12000. The arithmetic is done in
        // int, so -32768 becomes 32768 without overflow and fails the clipping check.
        auto peak = std::abs(*std::max_element(
            samples.begin(), samples.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        // A last sample far from zero would make a jump when playback ends, heard as a click.
        EXPECT_LT(std::abs(samples.back()), 40) << "ends at silence";
    }
    for (const std::string& name : music) {
        SCOPED_TRACE(name);
        auto clip = clips.Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), 8.0f) << "a loop of a few bars";
    }
    // The first two themes must not resolve to the same clip, which would leave nothing to
    // cross-fade between them.
    EXPECT_NE(clips.Find(*_themes->themes[0]->Music()), clips.Find(*_themes->themes[1]->Music()));
}

TEST_F(ShippedSounds, MixerHasTheMasterVolumeAndEveryThemeGroupUnderMaster) {
    auto mixer = SoundAssets::CreateMixer(*_themes);
    EXPECT_EQ(mixer->Name(), "AudioMixer");
    EXPECT_EQ(mixer->GetFloat("_MasterVolume"), 0.0f);
    for (const auto& theme : _themes->themes) {
        SCOPED_TRACE(theme->Name());
        ASSERT_TRUE(theme->AudioOutputGroup().has_value());
        auto group = mixer->FindGroup(*theme->AudioOutputGroup());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Parent(), mixer->Master());
        mixer->SetFloat("_MasterVolume", -80);
        // As plain decibels -80 would still be a gain of 0.0001. The mixer has to treat it as full
        // silence, and the group has to inherit that from its parent.
        EXPECT_EQ(group->EffectiveGain(), 0.0f);
        mixer->SetFloat("_MasterVolume", 0);
    }
}

}  // namespace
