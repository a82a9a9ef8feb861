// The synthesizer: every instrument renders its length, starts and ends at silence, reaches its level
// without clipping, and music loops join without a seam.

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

using Engine::Synth;

namespace {

// One row of the one-shot table. `render` stays uncalled until the test runs it, so building the
// table synthesizes nothing. `seconds` and `level` are written out apart from the recipe, so a
// change to either in a recipe has to be matched here.
struct Render {
    std::string name;
    std::function<std::vector<float>()> render;
    float seconds;  // the length the render must have
    float level;
};

// Takes magnitudes, so a deep negative swing counts as much as a positive one. An empty render
// gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// The squares are summed in double because a float total loses the small terms over a long render.
// An empty render divides 0 by 0, and the resulting NaN fails the greater-than checks below.
float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Some rows lean on the recipes' default values: "hum" sets no duration yet must last 1.0 s, and
// "pop" sets no level yet must peak at 0.8. Changing such a default breaks the row here.
std::vector<Render> OneShots() {
    // Three notes 0.1 s apart: the last one starts at 0.2 s and rings for 0.8 s, which is where
    // the 0.2f + 0.8f of the jingle's row comes from.
    Synth::Jingle jingle{.notes = {60, 64, 67}, .finalChord = {-12}, .step = 0.1f, .lastNoteLength = 0.8f};
    return {
        {"pop", [] { return Synth::Render(Synth::Pop{.duration = 0.16f}); }, 0.16f, 0.8f},
        {"shimmer",
         [] { return Synth::Render(Synth::Pop{.duration = 0.3f, .sparkle = 0.5f, .level = 0.6f}); }, 0.3f,
         0.6f},
        {"click", [] { return Synth::Render(Synth::Click{.duration = 0.07f}); }, 0.07f, 0.7f},
        {"clank", [] { return Synth::Render(Synth::Click{.duration = 0.25f, .metallic = 0.8f}); }, 0.25f,
         0.7f},
        {"chime", [] { return Synth::Render(Synth::Chime{.duration = 1.0f}); }, 1.0f, 0.6f},
        {"hum", [] { return Synth::Render(Synth::Chime{.partialRatio = 1.5f, .tremolo = 0.4f}); }, 1.0f,
         0.6f},
        {"whoosh", [] { return Synth::Render(Synth::Whoosh{.duration = 0.25f}); }, 0.25f, 0.5f},
        {"warp",
         [] {
             return Synth::Render(
                 Synth::Whoosh{.duration = 0.8f, .toneFrom = 180, .toneTo = 900, .toneLevel = 0.3f});
         },
         0.8f, 0.5f},
        {"jingle", [jingle] { return Synth::Render(jingle); }, 0.2f + 0.8f, 0.7f},
        {"splash", [] { return Synth::Render(Synth::Splash{.duration = 0.35f}); }, 0.35f, 0.6f},
        {"glow", [] { return Synth::Render(Synth::Splash{.duration = 0.5f, .glow = 0.6f}); }, 0.5f, 0.6f},
    };
}

TEST(SynthTest, OneShotsHaveTheirLengthAndLevelAndStartAndEndAtSilence) {
    for (const Render& render : OneShots()) {
        SCOPED_TRACE(render.name);
        std::vector<float> samples = render.render();
        // Rounded rather than truncated: a length such as 0.07f has no exact binary value, so its
        // product with the rate may fall just short of a whole number, and a plain cast would then
        // expect one sample too few.
        EXPECT_EQ(samples.size(), static_cast<size_t>(std::lround(render.seconds * Synth::kSampleRate)));
        EXPECT_NEAR(Peak(samples), render.level, 1e-4f);
        EXPECT_LE(Peak(samples), 1.0f);
        // The peak alone would accept a single spike in silence. This asks for some energy over
        // the whole length, for "pop" an RMS above 0.8 * 0.03 = 0.024.
        EXPECT_GT(Rms(samples), render.level * 0.03f) << "all but silent";
        // A first or last sample away from zero would be a jump from or to silence, which is heard
        // as a click.
        EXPECT_NEAR(samples.front(), 0.0f, 1e-3f);
        EXPECT_NEAR(samples.back(), 0.0f, 1e-3f);
    }
}

TEST(SynthTest, RendersAreDeterministicAndLeaveTheGameGeneratorAlone) {
    // A known state is set and copied before the first render, then compared after the last one,
    // so a draw from the global generator by any render in between is noticed.
    Engine::Random::Global().InitState(1234);
    const Engine::RandomState before = Engine::Random::Global().State();
    Synth::Whoosh whoosh{.seed = 77};
    Synth::Splash splash{.seed = 78};
    EXPECT_EQ(Synth::Render(whoosh), Synth::Render(whoosh));
    EXPECT_EQ(Synth::Render(splash), Synth::Render(splash));
    EXPECT_NE(Synth::Render(whoosh), Synth::Render(Synth::Whoosh{.seed = 79}))
        << "the seed chooses the noise";
    EXPECT_EQ(Engine::Random::Global().State(), before);
}

TEST(SynthTest, MusicLoopLastsItsBarsAndJoinsWithoutASeam) {
    const Synth::MusicLoop loops[] = {
        {.bpm = 92, .chords = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}}},
        // Long notes in a short, slow loop: every tail crosses the loop's end.
        {.bpm = 60,
         .beatsPerBar = 2,
         .chords = {{57, 60, 64}, {52, 55, 59}},
         .arpeggio = {0, -1, 2, 4},
         .arpeggioDecay = 1.5f,
         .arpeggioBell = 0.6f,
         .level = 0.28f},
    };
    for (const Synth::MusicLoop& loop : loops) {
        SCOPED_TRACE(loop.bpm);
        std::vector<float> samples = Synth::Render(loop);
        // One chord fills one bar, so the second loop lasts 2 chords * 2 beats * 60 / 60 bpm = 4
        // s. Notes still ringing at the end must not make the render longer.
        const float seconds = static_cast<float>(loop.chords.size() * loop.beatsPerBar) * 60.0f / loop.bpm;
        EXPECT_FLOAT_EQ(Synth::Length(loop), seconds);
        EXPECT_EQ(samples.size(), static_cast<size_t>(std::lround(seconds * Synth::kSampleRate)));
        EXPECT_NEAR(Peak(samples), loop.level, 1e-4f);
        EXPECT_GT(Rms(samples), loop.level * 0.1f);

        // The step from the last sample back to the first is no larger than the steps inside the loop.
        float largestStep = 0;
        // Measures only steps between neighbours inside the render. The step over the seam is left
        // out, since it is what gets compared with this maximum.
        for (size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
        // The relative bound would also pass if the loop itself had large jumps, so the seam gets
        // an absolute bound too.
        EXPECT_LT(std::abs(samples.front() - samples.back()), 0.01f);
    }
}

TEST(SynthTest, MusicLoopRenderedInSlicesIsTheWholeRender) {
    // The empty middle chord covers a bar without chord notes between two ordinary ones. Three
    // bars of 2 beats at 120 bpm make 3 s.
    const Synth::MusicLoop loop{.bpm = 120,
                                .beatsPerBar = 2,
                                .chords = {{57, 60, 64}, {}, {52, 55, 59}},
                                .arpeggio = {0, -1, 2, 4},
                                .arpeggioDecay = 1.2f};
    const std::vector<float> whole = Synth::Render(loop);
    // One sample at a time, slices that end inside and across voices, and one slice for everything.
    for (size_t slice : {size_t{1}, size_t{777}, size_t{44100}, whole.size() * 8}) {
        SCOPED_TRACE(slice);
        Synth::MusicLoopRender render(loop);
        // Starts at 1 because the call to Advance that returns true ends the loop without being
        // counted in its body.
        size_t calls = 1;
        while (!render.Advance(slice))
            ++calls;
        EXPECT_TRUE(render.Done());
        // Advancing a finished render reports true again and must add nothing, as the samples are
        // taken and compared only after this call.
        EXPECT_TRUE(render.Advance(slice));
        // Compared exactly, without a tolerance: slicing may change when a sample is computed, but
        // not the arithmetic or the order in which voices are added.
        EXPECT_EQ(render.Take(), whole);
        if (slice == 1) {
            EXPECT_GT(calls, whole.size());  // every voice's sample was its own step
        }
    }
    Synth::MusicLoopRender unfinished(loop);
    // 1000 steps do not finish this loop, and Take must then throw instead of handing over a
    // partial render.
    unfinished.Advance(1000);
    EXPECT_FALSE(unfinished.Done());
    EXPECT_THROW(unfinished.Take(), std::logic_error);
    EXPECT_THROW(Synth::MusicLoopRender(Synth::MusicLoop{.chords = {}}), std::invalid_argument);
}

TEST(SynthTest, RecipesWithoutLengthAreRefused) {
    // Zero and negative durations, empty note and chord lists and a tempo of 0 all end in the same
    // exception type. The tempo is a divisor in the loop's length, so 0 has no usable result.
    EXPECT_THROW(Synth::Render(Synth::Pop{.duration = 0}), std::invalid_argument);
    EXPECT_THROW(Synth::Render(Synth::Whoosh{.duration = -1}), std::invalid_argument);
    EXPECT_THROW(Synth::Render(Synth::Jingle{.notes = {}}), std::invalid_argument);
    EXPECT_THROW(Synth::Render(Synth::MusicLoop{.chords = {}}), std::invalid_argument);
    EXPECT_THROW(Synth::Render(Synth::MusicLoop{.bpm = 0}), std::invalid_argument);
}

}  // namespace
