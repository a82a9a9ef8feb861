// The sound player on OpenAL's null device, with tweens ticked by the headless frame loop: the stored
// on/off switch and the master volume, what plays and what does not, random pitches, effect routing,
// and the music cross-fade on theme changes.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/TweenRunner.h"

#include "game/services/Settings.h"
#include "game/sounds/SoundPlayer.h"

using Sounds::SoundPlayer;

namespace {

// Builds a mono sine tone at 22050 samples per second: 2.0 seconds gives 44100 samples, and
// 6.2831853 (two pi) times the frequency turns the sample index into a phase. The cast drops any
// fraction of a sample.
std::shared_ptr<const Engine::AudioClip> Tone(const std::string& name, float seconds, float frequency) {
    std::vector<float> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(6.2831853f * frequency * static_cast<float>(i) / 22050.0f);
    return std::make_shared<const Engine::AudioClip>(Engine::AudioClip::FromFloat(name, 22050, 1, samples));
}

// Passing nullopt for the group or the music leaves that field empty on the theme, which is how
// the tests express "no output group" and "no music".
std::shared_ptr<Themes::Theme> MakeTheme(std::string name, std::optional<std::string> group,
                                         std::optional<std::string> music) {
    auto theme = std::make_shared<Themes::Theme>();
    theme->name = std::move(name);
    theme->sounds.outputGroup = std::move(group);
    theme->sounds.music = std::move(music);
    return theme;
}

// Every test gets its own store, mixer, settings and player. Members are built in declaration
// order and destroyed in reverse, so the settings can take the sunrise theme declared above them,
// and the player goes away before the objects it was given.
class SoundPlayerTest : public ::testing::Test {
protected:
    // Before the process's first OpenAL call: OpenAL Soft reads its backend list once.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

    SoundPlayerTest() {
        clips->Add("pop", Tone("pop", 2.0f, 660));
        clips->Add("music_a", Tone("music_a", 1.0f, 220));
        clips->Add("music_b", Tone("music_b", 1.0f, 330));
        // Has to come before MakePlayer: the player's constructor throws when the mixer has no
        // exposed "_MasterVolume".
        mixer->ExposeVolume("_MasterVolume", mixer->Master());
        // The name matches the output group of the sunrise and quiet themes, so switching to
        // either routes effects here.
        effects = mixer->AddGroup("Effects", mixer->Master());
        // Fades only advance when this step ticks the tweens, so a test sees no progress until it
        // steps frames.
        platform.Loop().AddUpdateStep(
            [this](const Engine::FrameTime& time) { tweens.Tick(time.deltaTime, time.unscaledDeltaTime); });
        player = MakePlayer();
    }

    // Each player shares the fixture's store, settings and mixer, which lets two players see the
    // same stored switch. The clips pointer is read at the call, so a test can swap the library
    // first and then make a player.
    std::unique_ptr<SoundPlayer> MakePlayer() {
        return std::make_unique<SoundPlayer>(settings, store, device, mixer, clips, tweens, random);
    }

    // Rounds to the nearest whole frame instead of truncating, so a quotient just under a whole
    // number does not lose a frame. At 60 frames a second, 0.25 s is 15 frames.
    void Run(float seconds) {
        platform.StepFrames(static_cast<int>(std::lround(seconds / platform.FixedStep())));
    }

    // Names the clip the music source holds, whether or not it is sounding; an empty string means
    // no clip is set.
    std::string MusicName() const {
        const auto& clip = player->MusicSource().Clip();
        return clip != nullptr ? clip->Name() : "";
    }
    bool AnythingPlays() const {
        return player->EffectsSource().IsPlaying() || player->RandomPitchSource().IsPlaying() ||
               player->MusicSource().IsPlaying();
    }

    Engine::HeadlessPlatform platform;
    Engine::TweenRunner tweens;
    Engine::MemoryStore store;
    Engine::AudioDevice device;
    // A fixed starting state makes the random pitches repeatable from run to run.
    Engine::Random random{Engine::RandomState{11, 22, 33, 44}};
    std::shared_ptr<Engine::ClipLibrary> clips = std::make_shared<Engine::ClipLibrary>();
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>("AudioMixer");
    std::shared_ptr<Engine::AudioMixerGroup> effects;
    std::shared_ptr<Themes::Theme> sunrise = MakeTheme("Sunrise", "Effects", "music_a");
    std::shared_ptr<Themes::Theme> nebula = MakeTheme("Nebula", std::nullopt, "music_b");
    std::shared_ptr<Themes::Theme> quiet = MakeTheme("Quiet", "Effects", std::nullopt);
    // Starting out with the sunrise theme does not route effects or start music; the tests call
    // SetTheme, even with this same theme, to trigger both.
    Services::Settings settings{sunrise, Services::SettingsJson{}};
    std::unique_ptr<SoundPlayer> player;
};

TEST_F(SoundPlayerTest, SwitchIsStoredAndSetsTheMasterVolume) {
    // With no stored key the player still counts as on.
    EXPECT_FALSE(store.HasKey("IsSoundPlayerEnabled"));
    EXPECT_TRUE(player->Enabled()) << "first run";

    player->SetEnabled(false);
    EXPECT_EQ(store.GetInt("IsSoundPlayerEnabled"), 0);
    EXPECT_EQ(mixer->GetFloat("_MasterVolume"), -80.0f);
    EXPECT_FALSE(MakePlayer()->Enabled()) << "another player on the same store";

    auto second = MakePlayer();
    second->SetEnabled(true);
    EXPECT_EQ(store.GetInt("IsSoundPlayerEnabled"), 1);
    EXPECT_EQ(mixer->GetFloat("_MasterVolume"), 0.0f);
    // The first player sees what the second one wrote, so the switch is read from the store and
    // not from a copy kept in each player.
    EXPECT_TRUE(player->Enabled());

    store.SetInt("IsSoundPlayerEnabled", 2);
    EXPECT_FALSE(player->Enabled()) << "on is exactly 1";
}

TEST_F(SoundPlayerTest, ConstructionLeavesTheMixerAloneAndNeedsTheMasterVolume) {
    store.SetInt("IsSoundPlayerEnabled", 0);
    // A value that is neither the off level (-80) nor the on level (0), so a write of either by
    // the constructor would show.
    mixer->SetFloat("_MasterVolume", -3);
    auto other = MakePlayer();
    EXPECT_EQ(mixer->GetFloat("_MasterVolume"), -3.0f);
    EXPECT_FALSE(other->Enabled());

    auto bare = std::make_shared<Engine::AudioMixer>("Bare");
    EXPECT_THROW(SoundPlayer(settings, store, device, bare, clips, tweens, random), std::invalid_argument);
}

TEST_F(SoundPlayerTest, OneShotsPlayAndAVolumeStaysForLaterOnes) {
    player->Play("pop");
    EXPECT_TRUE(player->EffectsSource().IsPlaying());
    EXPECT_FALSE(player->RandomPitchSource().IsPlaying());

    player->Play("pop", 0.5f);
    // The clip lasts two seconds and no frame has run since the first shot, so both are still
    // sounding.
    EXPECT_EQ(player->EffectsSource().PlayingOneShots(), 2) << "overlapping, not cut";
    // The overload without a volume leaves the source at the 0.5 set by the previous call.
    player->Play("pop");
    EXPECT_EQ(player->EffectsSource().Volume(), 0.5f);
    player->Play("pop", 0.8f, false);
    EXPECT_EQ(player->EffectsSource().Volume(), 0.8f);
    EXPECT_FALSE(player->RandomPitchSource().IsPlaying());
}

TEST_F(SoundPlayerTest, RandomPitchComesFromTheGeneratorInRange) {
    // A second generator copied from the same state predicts each pitch. The two stay in step only
    // if every Play draws exactly one number.
    Engine::Random expected(random.State());
    for (int i = 0; i < 20; ++i) {
        player->Play("pop", 0.7f, true);
        float pitch = player->RandomPitchSource().Pitch();
        EXPECT_EQ(pitch, expected.Range(0.8f, 1.2f));
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.2f);
    }
    EXPECT_EQ(player->RandomPitchSource().Volume(), 0.7f);
    EXPECT_TRUE(player->RandomPitchSource().IsPlaying());
    // The two sources keep separate volumes: 0.7 went to the random-pitch source and left this one
    // at 1.
    EXPECT_EQ(player->EffectsSource().Volume(), 1.0f);
    EXPECT_FALSE(player->EffectsSource().IsPlaying());
}

TEST_F(SoundPlayerTest, MissingClipsPlayNothing) {
    // An absent name and a name the library does not know are both accepted without throwing, in
    // each overload.
    player->Play(std::nullopt);
    player->Play("no_such_clip");
    player->Play("no_such_clip", 0.5f);
    player->Play("no_such_clip", 0.5f, true);
    player->Play(std::nullopt, 0.5f, true);
    EXPECT_FALSE(AnythingPlays());
}

TEST_F(SoundPlayerTest, WithSoundOffNothingStartsAndNothingChanges) {
    settings.SetTheme(sunrise);
    Run(1.5f);
    ASSERT_EQ(MusicName(), "music_a");
    // Taken before the muted calls, to show that a random-pitch Play with sound off does not even
    // draw from the generator.
    const Engine::RandomState before = random.State();

    player->SetEnabled(false);
    // No frame has run since the switch, so the silence is immediate and not a fade.
    EXPECT_EQ(player->MusicSource().AppliedGain(), 0.0f) << "the mixer silences what plays";
    player->Play("pop");
    player->Play("pop", 0.3f);
    player->Play("pop", 0.3f, true);
    player->PlayMusic("music_b");
    Run(1.5f);
    EXPECT_FALSE(player->EffectsSource().IsPlaying());
    EXPECT_FALSE(player->RandomPitchSource().IsPlaying());
    // The 0.3 passed while off must not stick, or it would apply to later shots once sound is back
    // on.
    EXPECT_EQ(player->EffectsSource().Volume(), 1.0f);
    EXPECT_EQ(random.State(), before);
    EXPECT_EQ(MusicName(), "music_a") << "the current track carries on";
    EXPECT_TRUE(player->MusicSource().IsPlaying());
}

TEST_F(SoundPlayerTest, ThemeChangeRoutesEffectsAndCrossFadesTheMusic) {
    EXPECT_EQ(player->EffectsSource().Group(), mixer->Master());
    settings.SetTheme(sunrise);
    EXPECT_EQ(player->EffectsSource().Group(), effects);
    EXPECT_EQ(player->RandomPitchSource().Group(), effects);
    EXPECT_EQ(player->MusicSource().Group(), mixer->Master());

    // Out over 0.5 s (from silence: nothing played yet), then the track starts and fades in.
    Run(0.25f);
    EXPECT_EQ(MusicName(), "");
    // Now 0.6 s after the theme change: past the 0.5 s fade-out and about 0.1 s into the fade-in,
    // so the track is set but its volume is still below 1.
    Run(0.35f);
    EXPECT_EQ(MusicName(), "music_a");
    EXPECT_TRUE(player->MusicSource().IsMainVoicePlaying());
    EXPECT_LT(player->MusicSource().Volume(), 1.0f);
    Run(0.5f);
    EXPECT_EQ(player->MusicSource().Volume(), 1.0f);

    settings.SetTheme(nebula);
    EXPECT_EQ(player->EffectsSource().Group(), nullptr) << "no output group: straight to the output";
    Run(0.25f);
    // Halfway through the fade-out the old track is still the one on the source, at a volume
    // strictly between 0 and 1.
    EXPECT_EQ(MusicName(), "music_a");
    EXPECT_GT(player->MusicSource().Volume(), 0.0f);
    EXPECT_LT(player->MusicSource().Volume(), 1.0f);
    Run(0.35f);
    EXPECT_EQ(MusicName(), "music_b");
    Run(0.5f);
    EXPECT_EQ(player->MusicSource().Volume(), 1.0f);
    EXPECT_TRUE(player->MusicSource().IsMainVoicePlaying());
}

TEST_F(SoundPlayerTest, TrackMadeInSlicesStartsOnceMadeAndStopsNoFrame) {
    auto sliced = std::make_shared<Engine::ClipLibrary>(Engine::ClipLibrary::Ahead::InSlices);
    sliced->Add("music_a", Tone("music_a", 1.0f, 220));
    // The slice maker counts down from 2: the first call leaves 1 and returns nothing, the second
    // reaches 0 and returns the finished clip. The counter is held by a shared pointer so that
    // copies of the callable share one count.
    sliced->AddSliced("music_b", []() -> Engine::ClipLibrary::Slices {
        auto left = std::make_shared<int>(2);
        return [left]() -> std::optional<Engine::AudioClip> {
            if (--*left > 0)
                return std::nullopt;
            return *Tone("music_b", 1.0f, 330);
        };
    });
    // The library must be replaced before MakePlayer, which hands over whatever the clips pointer
    // holds at that moment.
    clips = sliced;
    player = MakePlayer();
    settings.SetTheme(nebula);
    // The theme change alone, before any frame, asks the library to prepare the track.
    EXPECT_EQ(sliced->Prepared(), std::vector<std::string>{"music_b"});
    // Not made: the track waits, fade after fade, and the player makes none of it itself.
    Run(2.0f);
    EXPECT_EQ(MusicName(), "");
    EXPECT_FALSE(sliced->IsMade("music_b"));
    // False and then true also proves that the frames above used up no slice; had one been made,
    // this first call would already finish the clip.
    EXPECT_FALSE(sliced->MakeSlice("music_b"));
    EXPECT_TRUE(sliced->MakeSlice("music_b"));
    Run(0.6f);
    EXPECT_EQ(MusicName(), "music_b");
    EXPECT_TRUE(player->MusicSource().IsMainVoicePlaying());

    // A later request wins over a track still waiting.
    sliced->AddSliced("music_b", []() -> Engine::ClipLibrary::Slices {
        // Never yields a clip, so music_b can no longer become ready.
        return []() -> std::optional<Engine::AudioClip> { return std::nullopt; };
    });
    settings.SetTheme(sunrise);
    Run(1.2f);
    EXPECT_EQ(MusicName(), "music_a");
}

TEST_F(SoundPlayerTest, OnlyTheLatestRequestedTrackStarts) {
    struct Case {
        std::string name;
        std::vector<std::shared_ptr<Themes::Theme>> themes;  // one change every 0.2 s
        std::string endsWith;
    };
    const std::vector<Case> cases = {
        {"two themes", {sunrise, nebula}, "music_b"},
        {"same theme again", {nebula, sunrise, nebula}, "music_b"},
        {"then no music", {sunrise, quiet}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old player is destroyed before the next is built, so each case begins with no clip
        // on the music source.
        player.reset();
        player = MakePlayer();
        // Collected on every frame, so a wrong track that appears for a single frame is still
        // caught.
        std::set<std::string> heard;
        for (const auto& theme : c.themes) {
            settings.SetTheme(theme);
            // Twelve frames are 0.2 s, shorter than the 0.5 s fade-out, so each change arrives
            // before the previous request could start its track.
            for (int frame = 0; frame < 12; ++frame) {
                platform.StepFrame();
                heard.insert(MusicName());
            }
        }
        // Two more seconds let the last request finish its fades.
        for (int frame = 0; frame < 120; ++frame) {
            platform.StepFrame();
            heard.insert(MusicName());
        }
        EXPECT_EQ(MusicName(), c.endsWith);
        EXPECT_EQ(player->MusicSource().IsPlaying(), !c.endsWith.empty());
        // The empty name is expected in each case because the first fade-out runs with no clip
        // set. When the case ends without music, the set shrinks to that one entry.
        std::set<std::string> expected = {"", c.endsWith};
        EXPECT_EQ(heard, expected) << "no earlier track started on the way";
    }
}

TEST_F(SoundPlayerTest, ThemeWithoutMusicStopsItAtOnce) {
    settings.SetTheme(sunrise);
    Run(1.5f);
    ASSERT_TRUE(player->MusicSource().IsPlaying());
    settings.SetTheme(quiet);
    // Checked without running a frame: this stop does not wait for a fade. The run that follows
    // shows that no leftover fade starts the track again.
    EXPECT_FALSE(player->MusicSource().IsPlaying());
    Run(1.5f);
    EXPECT_FALSE(player->MusicSource().IsPlaying());
}

TEST_F(SoundPlayerTest, SoundOnBringsUpTheMusicRequestedWhileOff) {
    player->SetEnabled(false);
    settings.SetTheme(sunrise);
    Run(1.5f);
    EXPECT_FALSE(player->MusicSource().IsPlaying());

    player->SetEnabled(true);
    Run(1.5f);
    EXPECT_EQ(MusicName(), "music_a");
    EXPECT_TRUE(player->MusicSource().IsPlaying());
    EXPECT_EQ(player->MusicSource().AppliedGain(), 1.0f);

    // Off, a theme change, on: the new theme's track, not the old one.
    player->SetEnabled(false);
    settings.SetTheme(nebula);
    Run(1.5f);
    // While off, the request for music_b is only remembered, and the old track stays on the source
    // until sound comes back.
    EXPECT_EQ(MusicName(), "music_a");
    player->SetEnabled(true);
    Run(1.5f);
    EXPECT_EQ(MusicName(), "music_b");

    // On again while on, or on with the requested track playing: no fade.
    player->SetEnabled(true);
    player->SetEnabled(false);
    player->SetEnabled(true);
    Run(0.1f);
    // A restarted fade would still be below full volume after 0.1 s, so exactly 1 shows that none
    // began.
    EXPECT_EQ(player->MusicSource().Volume(), 1.0f);
}

TEST_F(SoundPlayerTest, UnknownOutputGroupOrMusicFallsBackQuietly) {
    settings.SetTheme(MakeTheme("Odd", "NoSuchGroup", "no_such_music"));
    // An unknown group name ends up like a theme without a group: effects are attached to no
    // group, not to the master.
    EXPECT_EQ(player->EffectsSource().Group(), nullptr);
    Run(1.5f);
    EXPECT_FALSE(player->MusicSource().IsPlaying());
    // No clip is ever set for the unknown track, even after enough time for a full cross-fade.
    EXPECT_EQ(MusicName(), "");
}

}  // namespace
