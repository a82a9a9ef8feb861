// The mixer: decibels to gain, gains multiplying down the group tree, exposed parameters, group lookup
// by path, and the change notification sources follow.

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

using Engine::AudioMixer;
using Engine::AudioMixerGroup;

namespace {

TEST(AudioMixerTest, DecibelsBecomeGain) {
    struct Case {
        float decibels, gain;
    };
    // Gain is 10^(dB/20), so -6 gives 10^-0.3 = 0.5012 and 6 gives 1.9953. The floor is a cut, not
    // a point on that curve: -79 still gives 0.000112, while -80, which the formula would put at
    // 0.0001, must be silent.
    const Case cases[] = {{0, 1.0f},        {-6, 0.5012f}, {-20, 0.1f}, {6, 1.9953f},
                          {-79, 0.000112f}, {-80, 0.0f},   {-120, 0.0f}};
    // The tolerance is 0.1% of the expected gain plus a tiny absolute part. For the silent cases
    // only 1e-7 remains, so an uncut 0.0001 at -80 dB would fail.
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixerGroup::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-7f)
            << c.decibels << " dB";
}

TEST(AudioMixerTest, EffectiveGainIsTheProductDownTheTree) {
    AudioMixer mixer;
    auto effects = mixer.AddGroup("Effects", mixer.Master());
    auto pops = mixer.AddGroup("Pops", effects);
    mixer.Master()->SetVolumeDecibels(-6);
    effects->SetVolumeDecibels(-6);
    pops->SetVolumeDecibels(-20);
    // Each level multiplies in its own gain: 0.501 for Master, 0.501 * 0.501 = 0.251 for Effects,
    // then * 0.1 = 0.0251 for Pops.
    EXPECT_NEAR(mixer.Master()->EffectiveGain(), 0.501f, 1e-3f);
    EXPECT_NEAR(effects->EffectiveGain(), 0.251f, 1e-3f);
    EXPECT_NEAR(pops->EffectiveGain(), 0.0251f, 1e-4f);
    EXPECT_EQ(pops->Path(), "Master/Effects/Pops");

    // The floor gives a gain of exactly 0, so the product below it is exactly 0 too and needs no
    // tolerance.
    mixer.Master()->SetVolumeDecibels(-80);
    EXPECT_EQ(pops->EffectiveGain(), 0.0f);
}

TEST(AudioMixerTest, ExposedParametersSetAndReadAGroupVolume) {
    AudioMixer mixer("AudioMixer");
    mixer.ExposeVolume("_MasterVolume", mixer.Master());
    EXPECT_EQ(mixer.GetFloat("_MasterVolume"), 0.0f);

    EXPECT_TRUE(mixer.SetFloat("_MasterVolume", -80));
    EXPECT_EQ(mixer.GetFloat("_MasterVolume"), -80.0f);
    EXPECT_EQ(mixer.Master()->Gain(), 0.0f);
    // Out-of-range values are clamped and still count as set, so SetFloat returns true; NaN has no
    // nearest limit and throws instead.
    EXPECT_TRUE(mixer.SetFloat("_MasterVolume", -200));
    EXPECT_EQ(mixer.GetFloat("_MasterVolume"), AudioMixerGroup::kMinDecibels);
    EXPECT_TRUE(mixer.SetFloat("_MasterVolume", 60));
    EXPECT_EQ(mixer.GetFloat("_MasterVolume"), AudioMixerGroup::kMaxDecibels);
    EXPECT_THROW(mixer.SetFloat("_MasterVolume", std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);

    // An unknown parameter name is an ordinary answer, false or an empty optional, not an
    // exception.
    EXPECT_FALSE(mixer.SetFloat("_MusicVolume", -10));
    EXPECT_FALSE(mixer.GetFloat("_MusicVolume").has_value());

    AudioMixer other;
    EXPECT_THROW(mixer.ExposeVolume("_Other", other.Master()), std::invalid_argument);
}

TEST(AudioMixerTest, GroupsAreFoundByPathOrItsEnd) {
    AudioMixer mixer;
    auto effects = mixer.AddGroup("Effects", mixer.Master());
    auto music = mixer.AddGroup("Music", mixer.Master());
    // A name has to be unique only among the children of one parent, so a second "Effects" may sit
    // under Music.
    auto nested = mixer.AddGroup("Effects", music);

    EXPECT_EQ(mixer.FindGroup("Master"), mixer.Master());
    EXPECT_EQ(mixer.FindGroup("Effects"), effects);
    EXPECT_EQ(mixer.FindMatchingGroups("Effects"), (std::vector{effects, nested}));
    // A search matches whole path segments from the end: "Music/Effects" fits
    // "Master/Music/Effects", but "ffects" is only part of a segment and finds nothing.
    EXPECT_EQ(mixer.FindGroup("Music/Effects"), nested);
    EXPECT_EQ(mixer.FindGroup("Master/Music"), music);
    EXPECT_EQ(mixer.FindGroup("ffects"), nullptr);
    EXPECT_EQ(mixer.FindGroup(""), nullptr);
}

TEST(AudioMixerTest, RefusesGroupsThatCannotBeNamed) {
    AudioMixer mixer, other;
    mixer.AddGroup("Effects", mixer.Master());
    EXPECT_THROW(mixer.AddGroup("Effects", mixer.Master()), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup("", mixer.Master()), std::invalid_argument);
    // The slash separates path segments, so a name containing one could not be told from a nested
    // group.
    EXPECT_THROW(mixer.AddGroup("A/B", mixer.Master()), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup("Foreign", other.Master()), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup("Orphan", nullptr), std::invalid_argument);
}

TEST(AudioMixerTest, GainChangesReachEveryGroupBelow) {
    AudioMixer mixer;
    auto effects = mixer.AddGroup("Effects", mixer.Master());
    auto pops = mixer.AddGroup("Pops", effects);
    auto music = mixer.AddGroup("Music", mixer.Master());
    int popsChanged = 0, musicChanged = 0;
    pops->GainChanged.Subscribe([&] { ++popsChanged; });
    music->GainChanged.Subscribe([&] { ++musicChanged; });

    mixer.Master()->SetVolumeDecibels(-10);
    EXPECT_EQ(popsChanged, 1);
    EXPECT_EQ(musicChanged, 1);
    // Only the subtree of the changed group hears of it: Pops goes to 2, while its cousin Music
    // stays at 1.
    effects->SetVolumeDecibels(-3);
    EXPECT_EQ(popsChanged, 2);
    EXPECT_EQ(musicChanged, 1);
    effects->SetVolumeDecibels(-3);  // no change, no notification
    EXPECT_EQ(popsChanged, 2);
}

}  // namespace
