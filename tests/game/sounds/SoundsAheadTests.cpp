// Making sounds ahead where there is one thread: the theme's effects come first, then the clips asked
// for, then the theme's music, each once; every call stops at its time budget, makes at least one slice, and
// leaves other themes' clips alone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"

#include "game/sounds/SoundAssets.h"
#include "game/sounds/SoundsAhead.h"

using Engine::ClipLibrary;
using Sounds::SoundsAhead;

namespace {

// A library of sliced clips, each of `parts` slices; `slices` counts every slice made.
struct Fixture {
    explicit Fixture(int parts) {
        for (const char* name : {"music", "other_music", "pop", "whoosh", "chime"})
            clips.AddSliced(name, [this, name, parts]() -> ClipLibrary::Slices {
                auto done = std::make_shared<int>(0);
                return [this, name, parts, done]() -> std::optional<Engine::AudioClip> {
                    ++slices;
                    if (++*done < parts)
                        return std::nullopt;
                    return Engine::Synth::ToClip(name, std::vector<float>(64, 0.1f));
                };
            });
        theme.sounds.music = "music";
        theme.sounds.mergeSounds = {"pop", "pop"};
        theme.sounds.movementSounds = {"whoosh", "unknown"};
    }
    ClipLibrary clips{ClipLibrary::Ahead::InSlices};
    Themes::Theme theme;
    int slices = 0;
};

TEST(SoundsAhead, WantsTheThemesEffectsThenThePreparedClipsThenItsMusicEachOnce) {
    Fixture f(1);
    SoundsAhead ahead(f.clips);
    EXPECT_EQ(ahead.Wanted(&f.theme), (std::vector<std::string>{"whoosh", "pop", "music"}));
    f.clips.Prepare("other_music");
    f.clips.Prepare("pop");
    f.clips.Find("whoosh");
    EXPECT_EQ(ahead.Wanted(&f.theme), (std::vector<std::string>{"pop", "other_music", "music"}));
    EXPECT_EQ(ahead.Wanted(nullptr), (std::vector<std::string>{"other_music", "pop"}));
}

TEST(SoundsAhead, MakesSlicesUntilItsBudgetIsSpent) {
    Fixture f(3);
    SoundsAhead ahead(f.clips);
    // A clock that moves one second each time it is read after the start.
    double clock = 0;
    auto now = [&clock] { return clock++; };
    // Read at the start and after each slice: a budget of 2.5 s allows three slices.
    EXPECT_TRUE(ahead.Make(&f.theme, 2.5, now));
    EXPECT_EQ(f.slices, 3);
    EXPECT_TRUE(f.clips.IsMade("whoosh"));
    EXPECT_FALSE(f.clips.IsMade("pop"));
    // No budget at all still makes one slice, so that the work always moves on.
    EXPECT_TRUE(ahead.Make(&f.theme, 0.0, now));
    EXPECT_EQ(f.slices, 4);
    // A large budget makes what is left (two slices of the pop, three of the music), and no other
    // theme's music.
    EXPECT_FALSE(ahead.Make(&f.theme, 1e9, now));
    EXPECT_EQ(f.slices, 9);
    EXPECT_FALSE(f.clips.IsMade("other_music"));
    EXPECT_FALSE(f.clips.IsMade("chime"));
    EXPECT_FALSE(ahead.Make(&f.theme, 1e9, now));
    EXPECT_EQ(f.slices, 9);
}

TEST(SoundsAhead, ShippedMusicIsMadeInManySlices) {
    const std::shared_ptr<ClipLibrary> clips = Sounds::SoundAssets::CreateClips();
    int slices = 1;
    while (!clips->MakeSlice("sunrise_theme"))
        ++slices;
    EXPECT_GT(slices, 50);  // no one slice renders a large part of a loop
    std::shared_ptr<const Engine::AudioClip> clip = clips->Find("sunrise_theme");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 5.0f);
}

}  // namespace
