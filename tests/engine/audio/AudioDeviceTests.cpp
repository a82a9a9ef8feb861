// The device and its sources on OpenAL's null device (as on CI) and on the engine's silent output:
// one-shots play for their length and end, overlap up to the voice limit, music loops, gains follow the
// mixer, and everything outlives the device. With no output at all, every call is accepted.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

using Engine::AudioClip;
using Engine::AudioDevice;
using Engine::AudioOutput;
using Engine::AudioSource;

namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return std::make_shared<const AudioClip>(AudioClip::FromFloat("tone", 22050, 1, samples));
}

// Polls until the condition holds or the time is up. Sound plays on the real clock (OpenAL mixes on a
// thread of its own), so these waits are the behaviour; the limit only guards against a hang, and is
// far above any clip length because a busy machine can starve the mixing thread for seconds.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class AudioDeviceTest : public ::testing::TestWithParam<AudioOutput> {
protected:
    // Before the process's first OpenAL call: OpenAL Soft reads its backend list once.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

    void SetUp() override {
        device = std::make_unique<AudioDevice>(GetParam());
#ifdef __EMSCRIPTEN__
        // The web build's audio output is the browser's Web Audio, which Node does not have; the
        // silent output that stands in for it is checked by the Silent cases.
        if (GetParam() == AudioOutput::Device && device->Output() == AudioOutput::Silent)
            GTEST_SKIP() << "no audio output device here (Web Audio is the browser's)";
#endif
        ASSERT_EQ(device->Output(), GetParam()) << "opened '" << device->DeviceName() << "'";
    }

    std::unique_ptr<AudioDevice> device;
};

TEST_P(AudioDeviceTest, OneShotPlaysForItsLengthAndEnds) {
    AudioSource source(*device);
    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(Tone(0.2f));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShots(), 1);
    EXPECT_FALSE(source.IsMainVoicePlaying());
    EXPECT_TRUE(Eventually([&] { return !source.IsPlaying(); }));
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioDeviceTest, OneShotsOverlapUpToTheVoiceLimit) {
    auto clip = Tone(2.0f);
    AudioSource wide(*device);
    for (int i = 0; i < 3; ++i)
        wide.PlayOneShot(clip);
    EXPECT_EQ(wide.PlayingOneShots(), 3);

    AudioSource narrow(*device, 2);
    for (int i = 0; i < 3; ++i)
        narrow.PlayOneShot(clip);
    EXPECT_EQ(narrow.PlayingOneShots(), 2) << "the oldest is cut for the newest";
    narrow.Stop();
    wide.Stop();
    EXPECT_FALSE(narrow.IsPlaying());
    EXPECT_FALSE(wide.IsPlaying());
    EXPECT_THROW(AudioSource(*device, 0), std::invalid_argument);
}

TEST_P(AudioDeviceTest, LoopingSourcePlaysPastItsClipUntilStopped) {
    AudioSource music(*device);
    music.SetLoop(true);
    music.SetClip(Tone(0.05f));
    music.Play();
    EXPECT_TRUE(music.IsMainVoicePlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(music.IsMainVoicePlaying());

    music.SetClip(Tone(0.05f));  // another clip stops the old one
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_P(AudioDeviceTest, GainFollowsVolumeAndTheMixerAtOnce) {
    Engine::AudioMixer mixer;
    mixer.ExposeVolume("_MasterVolume", mixer.Master());
    auto effects = mixer.AddGroup("Effects", mixer.Master());
    effects->SetVolumeDecibels(-6);

    AudioSource source(*device), straight(*device);
    source.SetLoop(true);
    source.SetClip(Tone(0.5f));
    source.SetGroup(effects);
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_NEAR(source.AppliedGain(), 0.5f * 0.501f, 1e-3f);

    mixer.SetFloat("_MasterVolume", -80);
    EXPECT_EQ(source.AppliedGain(), 0.0f);
    mixer.SetFloat("_MasterVolume", 0);
    source.SetVolume(0.25f);
    EXPECT_NEAR(source.AppliedGain(), 0.25f * 0.501f, 1e-3f);
    source.SetVolume(3.0f);
    EXPECT_EQ(source.Volume(), 1.0f);

    straight.SetClip(Tone(0.5f));
    straight.SetLoop(true);
    straight.Play();
    mixer.SetFloat("_MasterVolume", -80);
    EXPECT_EQ(straight.AppliedGain(), 1.0f) << "a source without a group goes straight to the output";

    source.SetGroup(nullptr);
    EXPECT_NEAR(source.AppliedGain(), 1.0f, 1e-6f);
    EXPECT_THROW(source.SetPitch(0), std::invalid_argument);
}

TEST_P(AudioDeviceTest, SourcesAndClipsOutliveTheDevice) {
    auto clip = Tone(0.1f);
    auto source = std::make_unique<AudioSource>(*device);
    source->PlayOneShot(clip);
    device.reset();
    source->PlayOneShot(clip);
    EXPECT_TRUE(Eventually([&] { return !source->IsPlaying(); }));

    // A second device after the first: the clip goes to the new device's buffers.
    AudioDevice second(GetParam());
    AudioSource other(second);
    other.PlayOneShot(clip);
    EXPECT_TRUE(other.IsPlaying());
    source.reset();
    EXPECT_TRUE(Eventually([&] { return !other.IsPlaying(); }));
}

TEST_P(AudioDeviceTest, ClipUploadedAheadPlaysAsAnyOther) {
    const bool device = GetParam() == AudioOutput::Device;
    auto clip = Tone(0.1f);
    EXPECT_EQ(this->device->Upload(*clip), device);
    EXPECT_EQ(this->device->Upload(*clip), device) << "again, the clip is still there";
    AudioSource source(*this->device);
    source.PlayOneShot(clip);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(Eventually([&] { return !source.IsPlaying(); }));
    // A second device takes the clip to its own output.
    AudioDevice second(GetParam());
    EXPECT_EQ(second.Upload(*clip), device);
    AudioSource other(second);
    other.PlayOneShot(clip);
    EXPECT_TRUE(other.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioDeviceTest,
                         ::testing::Values(AudioOutput::Device, AudioOutput::Silent), [](const auto& info) {
                             return info.param == AudioOutput::Device ? "NullDevice" : "Silent";
                         });

TEST(AudioDeviceFallbackTest, WithoutAnOutputDeviceSoundPlaysSilently) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "needs a fresh process of its own, which this platform cannot start";
#else
    // In a fresh process, so that OpenAL starts with a backend list that opens no device.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
            bool silent = false;
            {
                AudioDevice device;
                AudioSource source(device);
                source.PlayOneShot(Tone(0.05f));
                silent = device.Output() == AudioOutput::Silent && source.IsPlaying() &&
                         Eventually([&] { return !source.IsPlaying(); });
            }
            std::exit(silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

TEST(AudioDeviceWithoutOutputTest, AcceptsEveryCallAndPlaysNothing) {
    AudioDevice device(AudioOutput::None);
    EXPECT_EQ(device.Output(), AudioOutput::None);
    AudioSource source(device);
    source.SetClip(Tone(0.1f));
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(Tone(0.1f));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.AppliedGain(), 0.0f);
    EXPECT_FALSE(device.Upload(*Tone(0.1f)));
    source.Stop();
}

}  // namespace
