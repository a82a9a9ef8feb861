// The Vibration API's patterns of the game's rumbles: each request of the haptics lands in the class
// its strength calls for.

#include <vector>

#include <gtest/gtest.h>

#include "game/services/Haptics.h"
#include "game/services/VibrationPattern.h"

namespace {

using Services::Haptics;

TEST(VibrationPatternTest, EachRequestOfTheHapticsPlaysThePatternOfItsStrength) {
    struct Case {
        const char* request;
        float strength;
        std::vector<int> pattern;
    };
    const std::vector<Case> cases = {
        {"light tap", Haptics::kLightStrength, {10}},
        {"medium tap", Haptics::kMediumStrength, {20}},
        {"one merge", Haptics::FeedbackStrength(1), {10}},
        {"two merges", Haptics::FeedbackStrength(2), {20}},
        {"three merges", Haptics::FeedbackStrength(3), {20}},
        {"four merges", Haptics::FeedbackStrength(4), {25, 30, 25}},
        {"full strength", 1.0f, {25, 30, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Services::VibrationPattern(Services::StrengthClass(c.strength)), c.pattern) << c.request;
}

}  // namespace
