// Effects with a sound: the audio player's fade on the game or the real clock, and effects that pair
// particles with a sound built as a composite.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"

#include "game/effects/AudioPlayer.h"
#include "game/effects/CompositePlayer.h"
#include "game/effects/EffectLibrary.h"
#include "game/effects/ParticlePlayer.h"

#include "EffectsTestSupport.h"

namespace EffectsTests {
namespace {

using nlohmann::json;

// Builds two sound effects on a device without output and plays them inside a small scene whose
// time the tests advance by hand. The constructor adds the clip and the mixer group, then
// registers templates that use them. MakeHum creates a bare audio player from one template, and
// the last test creates the composite from the other. The fade tests start a play, call Fade or
// Stop, run the scene and read the volume of the audio source.
class AudioEffect : public ::testing::Test {
protected:
    // The clip and the group come before RegisterTemplates, because registration throws for a
    // sound that names an unknown clip or group.
    AudioEffect() {
        // 8000 mono samples at 8000 Hz make one second of silence.
        clips->Add(Engine::AudioClip("hum", 8000, 1, std::vector<int16_t>(8000)));
        mixer->AddGroup("Effects", mixer->Master());
        const json sound = {
            {"clip", "hum"}, {"group", "Effects"}, {"volume", 0.8}, {"loop", true}, {"fadeTime", 1.0}};
        Effects::EffectLibrary library(
            {Effect("Hum", {{"sound", sound}}),
             Effect("Sparkle", {{"sound", sound}, {"particles", {{{"bursts", {{{"count", 3}}}}}}}})},
            {});
        library.RegisterTemplates(world.templates, {&device, clips, mixer});
    }

    // Hands the player over on an inactive object, the state of an idle instance in a pool, so
    // Play has to switch it on itself.
    std::shared_ptr<Effects::AudioPlayer> MakeHum() {
        auto object = world.templates.Instantiate("Prefabs/Effects/Hum");
        object->SetActive(false);
        return object->GetComponent<Effects::AudioPlayer>();
    }

    // The templates get this device by address. Members are destroyed in reverse order, so the
    // world, declared last, goes before the device.
    Engine::AudioDevice device{Engine::AudioOutput::None};
    std::shared_ptr<Engine::ClipLibrary> clips = std::make_shared<Engine::ClipLibrary>();
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>();
    EffectsScene world;
};

TEST_F(AudioEffect, ASoundEffectPlaysItsClipThroughItsGroup) {
    auto hum = MakeHum();
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(hum->audioSource, nullptr);
    EXPECT_EQ(hum->audioSource->Clip(), clips->Find("hum"));
    EXPECT_EQ(hum->audioSource->Group(), mixer->FindGroup("Effects"));
    EXPECT_TRUE(hum->IsLooping());
    // A volume other than the authored 0.8 is set first, otherwise the check after Play would pass
    // without any reset.
    hum->audioSource->SetVolume(0.1f);
    hum->Play(nullptr, {}, Engine::Quaternion::Identity());
    EXPECT_FLOAT_EQ(hum->audioSource->Volume(), 0.8f) << "every play starts at the effect's volume";
}

// A fade runs on the clock it was told: with the game paused only a real-time fade moves.
TEST_F(AudioEffect, AFadeMovesTheVolumeToSilenceOnItsClockThenStops) {
    for (const bool realTime : {false, true}) {
        auto hum = MakeHum();
        hum->fadeRealTime = realTime;
        hum->Play(nullptr, {}, Engine::Quaternion::Identity());
        int ends = 0;
        // Subscribed after Play, so the count holds just the end that the fade brings.
        hum->EndEffect.Subscribe([&ends](Effects::IEffectPlayer&) { ++ends; });

        // A time scale of zero stops the game clock while real time runs on.
        world.platform->Loop().SetTimeScale(0);
        hum->Fade();
        world.RunSeconds(0.5f);
        if (realTime) {
            // The fade takes 1 s, so after 0.5 s half of 0.8 is left. The tolerance allows for
            // whole frames.
            EXPECT_NEAR(hum->audioSource->Volume(), 0.4f, 0.03f);
        } else {
            EXPECT_FLOAT_EQ(hum->audioSource->Volume(), 0.8f) << "game time stands still";
        }
        world.platform->Loop().SetTimeScale(1);
        // A game-time fade starts moving only here and needs its full second, so 1.1 s is enough
        // for both clocks.
        world.RunSeconds(1.1f);
        EXPECT_EQ(hum->audioSource->Volume(), 0.0f) << "real time " << realTime;
        EXPECT_EQ(ends, 1) << "real time " << realTime;
        hum->Owner().Destroy();
    }
}

TEST_F(AudioEffect, AStopEndsARunningFade) {
    auto hum = MakeHum();
    hum->Play(nullptr, {}, Engine::Quaternion::Identity());
    hum->Fade();
    world.RunSeconds(0.3f);
    hum->Stop();
    // Read after the stop, so the comparison holds whatever volume Stop leaves behind.
    const float volume = hum->audioSource->Volume();
    // The fade had 0.7 s to go, so one still running would reach silence within this second.
    world.RunSeconds(1.0f);
    EXPECT_EQ(hum->audioSource->Volume(), volume) << "nothing fades after the stop";
}

TEST_F(AudioEffect, ParticlesWithASoundMakeACompositeOfTwoParts) {
    auto object = world.templates.Instantiate("Prefabs/Effects/Sparkle");
    auto composite = object->GetComponent<Effects::CompositePlayer>();
    ASSERT_NE(composite, nullptr);
    const auto parts = composite->Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(dynamic_cast<Effects::ParticlePlayer*>(parts[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Effects::AudioPlayer*>(parts[1].get()), nullptr);
    // The particle part is a single burst and does not loop, so the answer can come only from the
    // sound.
    EXPECT_TRUE(composite->IsLooping()) << "its sound loops";
}

}  // namespace
}  // namespace EffectsTests
