// Float samples to 16 bits: clamped to [-1, 1], NaN as silence, rounded halves away from zero exactly
// as std::lround rounds them.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

using Engine::AudioClip;

namespace {

TEST(AudioClipTest, FloatSamplesRoundAsLround) {
    // Half of one 16-bit step: scaled by 32767 it is 0.5, where rounding is decided. Three halves
    // scale to 1.5 and round to 2, and the nextafter values lie just beside the tie.
    const float half = 0.5f / 32767.0f;
    std::vector<float> samples = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  half,
                                  -half,
                                  3 * half,
                                  -3 * half,
                                  std::nextafter(half, 0.0f),
                                  std::nextafter(half, 1.0f),
                                  0.3f,
                                  -0.7f};
    // A sweep over the whole range, between and on the steps.
    for (int i = -4000; i <= 4000; ++i)
        samples.push_back(static_cast<float>(i) / 4000.0f + static_cast<float>(i % 7) * half / 3.0f);
    // The sweep's last value is 1 plus half a step (4000 % 7 is 3), so clamping is tested here
    // too.
    for (float sample : samples) {
        SCOPED_TRACE(sample);
        const float clamped = std::fmax(-1.0f, std::fmin(1.0f, sample));
        EXPECT_EQ(AudioClip::ToPcm16(sample), static_cast<int16_t>(std::lround(clamped * 32767.0f)));
    }
    // NaN needs a written result: the formula above would turn it into 1 and give 32767, not 0.
    // The scale is the same on both sides, so -5 ends at -32767.
    const std::vector<std::pair<float, int16_t>> edges = {{2.0f, 32767},
                                                          {-5.0f, -32767},
                                                          {std::numeric_limits<float>::quiet_NaN(), 0},
                                                          {std::numeric_limits<float>::infinity(), 32767},
                                                          {half, 1},
                                                          {-half, -1}};
    for (const auto& [sample, expected] : edges) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(AudioClip::ToPcm16(sample), expected);
    }
    AudioClip clip = AudioClip::FromFloat("clip", 8000, 1, samples);
    // Asserted because the loop indexes both lists by the same count.
    ASSERT_EQ(clip.Samples().size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(clip.Samples()[i], AudioClip::ToPcm16(samples[i]));
}

}  // namespace
