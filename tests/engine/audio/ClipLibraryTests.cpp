// The clip library's recipes: a deferred clip is made once, when first found; a sliced one a part per
// MakeSlice, or the rest at once when found half made; Prepare either makes it on a thread or lists it
// for slices, in the order asked, until it is made.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"

using Engine::AudioClip;
using Engine::ClipLibrary;

namespace {

AudioClip Tone(const std::string& name, size_t frames) {
    return Engine::Synth::ToClip(name, std::vector<float>(frames, 0.25f));
}

// A recipe of `parts` slices whose calls are counted in `calls`.
std::function<ClipLibrary::Slices()> Counted(std::string name, int parts, std::shared_ptr<int> calls) {
    return [name, parts, calls]() -> ClipLibrary::Slices {
        auto done = std::make_shared<int>(0);
        return [name, parts, calls, done]() -> std::optional<AudioClip> {
            ++*calls;
            if (++*done < parts)
                return std::nullopt;
            return Tone(name, 100);
        };
    };
}

TEST(ClipLibrary, SlicedClipIsMadeAPartPerSliceOrTheRestWhenFound) {
    ClipLibrary clips(ClipLibrary::Ahead::InSlices);
    auto calls = std::make_shared<int>(0);
    clips.AddSliced("music", Counted("music", 4, calls));
    auto made = std::make_shared<int>(0);
    clips.AddDeferred("pop", [made] {
        ++*made;
        return Tone("pop", 10);
    });

    EXPECT_FALSE(clips.MakeSlice("music"));
    EXPECT_FALSE(clips.MakeSlice("music"));
    EXPECT_EQ(*calls, 2);
    EXPECT_FALSE(clips.IsMade("music"));
    // Found half made: the two slices left, not a fresh start.
    ASSERT_NE(clips.Find("music"), nullptr);
    EXPECT_EQ(*calls, 4);
    EXPECT_TRUE(clips.IsMade("music"));
    EXPECT_TRUE(clips.MakeSlice("music"));
    EXPECT_EQ(*calls, 4);

    // A recipe that is not sliced is made whole by its first slice, and once.
    EXPECT_TRUE(clips.MakeSlice("pop"));
    EXPECT_TRUE(clips.IsMade("pop"));
    clips.Find("pop");
    EXPECT_EQ(*made, 1);
    EXPECT_FALSE(clips.MakeSlice("missing"));
}

// Threads where the platform has them (the web build's tests run without).
std::vector<ClipLibrary::Ahead> Aheads() {
    if (ClipLibrary::kPlatformAhead == ClipLibrary::Ahead::InSlices)
        return {ClipLibrary::Ahead::InSlices};
    return {ClipLibrary::Ahead::InSlices, ClipLibrary::Ahead::OnThread};
}

TEST(ClipLibrary, SlicedClipFoundAtOnceIsMadeWhole) {
    for (ClipLibrary::Ahead ahead : Aheads()) {
        ClipLibrary clips(ahead);
        auto calls = std::make_shared<int>(0);
        clips.AddSliced("music", Counted("music", 3, calls));
        clips.Prepare("music");
        std::shared_ptr<const AudioClip> clip = clips.Find("music");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "music");
        EXPECT_EQ(*calls, 3);
        EXPECT_TRUE(clips.Prepared().empty());
    }
}

TEST(ClipLibrary, PrepareInSlicesListsClipsInTheOrderAskedUntilMade) {
    ClipLibrary clips(ClipLibrary::Ahead::InSlices);
    for (const char* name : {"a", "b", "c"})
        clips.AddSliced(name, Counted(name, 2, std::make_shared<int>(0)));
    clips.Add(Tone("made", 10));
    clips.Prepare("c");
    clips.Prepare("a");
    clips.Prepare("c");        // asked again: keeps its place
    clips.Prepare("made");     // made already: nothing to list
    clips.Prepare("unknown");  // no such clip
    EXPECT_EQ(clips.Prepared(), (std::vector<std::string>{"c", "a"}));
    EXPECT_FALSE(clips.IsMade("c"));  // listed, not made

    clips.MakeSlice("c");
    EXPECT_EQ(clips.Prepared(), (std::vector<std::string>{"c", "a"}));
    clips.MakeSlice("c");
    EXPECT_EQ(clips.Prepared(), (std::vector<std::string>{"a"}));
    clips.Find("a");
    EXPECT_TRUE(clips.Prepared().empty());
}

TEST(ClipLibrary, PrepareOnThreadMakesTheClipInTheBackground) {
    if (ClipLibrary::kPlatformAhead == ClipLibrary::Ahead::InSlices)
        GTEST_SKIP() << "no threads on this platform";
    ClipLibrary clips(ClipLibrary::Ahead::OnThread);
    auto calls = std::make_shared<int>(0);
    clips.AddSliced("music", Counted("music", 5, calls));
    clips.Prepare("music");
    EXPECT_TRUE(clips.Prepared().empty());
    ASSERT_NE(clips.Find("music"), nullptr);
    EXPECT_EQ(*calls, 5);
    EXPECT_TRUE(clips.MakeSlice("music"));
}

TEST(ClipLibrary, NullRecipesAreRefused) {
    ClipLibrary clips;
    EXPECT_THROW(clips.AddSliced("x", nullptr), std::invalid_argument);
    EXPECT_THROW(clips.AddDeferred("x", nullptr), std::invalid_argument);
    EXPECT_THROW(clips.Add("x", nullptr), std::invalid_argument);
}

}  // namespace
