// The game's haptics: the stored switch, and requests reaching a rumble device only while it is on.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

#include "game/services/Haptics.h"

namespace {

using Services::Haptics;

// Keeps each request as a (strength, seconds) pair in call order, so a test can compare both
// values and count the calls.
class RecordingRumble : public Services::IRumbleDevice {
public:
    void Rumble(float strength, float seconds) override { rumbles.emplace_back(strength, seconds); }
    std::vector<std::pair<float, float>> rumbles;
};

TEST(HapticsTest, TheSwitchIsStoredAndSharedByEveryHolderOfTheStore) {
    Engine::MemoryStore store;
    Haptics first(store);
    EXPECT_TRUE(first.Enabled());
    first.SetEnabled(false);
    // A second object over the same store sees the change, and further down the first one sees a
    // change made by another: the switch lives in the store, not in the object.
    EXPECT_FALSE(Haptics(store).Enabled());
    // The fallback of -1 would give away a missing key, so 0 shows that the value was written.
    EXPECT_EQ(store.GetInt(Haptics::kEnabledKey, -1), 0);
    Haptics(store).SetEnabled(true);
    EXPECT_TRUE(first.Enabled());
}

TEST(HapticsTest, RequestsRumbleTheDeviceOnlyWhileSwitchedOn) {
    Engine::MemoryStore store;
    RecordingRumble device;
    Haptics haptics(store, &device);
    haptics.VibrateLight();
    haptics.VibrateMedium();
    haptics.Feedback(1);
    haptics.Feedback(0);
    // Four requests but three rumbles: Feedback(0) has strength 0 and does not reach the device.
    ASSERT_EQ(device.rumbles.size(), 3u);
    EXPECT_EQ(device.rumbles[0], std::make_pair(Haptics::kLightStrength, Haptics::kTapSeconds));
    EXPECT_EQ(device.rumbles[1], std::make_pair(Haptics::kMediumStrength, Haptics::kTapSeconds));
    EXPECT_EQ(device.rumbles[2], std::make_pair(Haptics::kFeedbackBase, Haptics::kFeedbackSeconds));

    haptics.SetEnabled(false);
    haptics.VibrateLight();
    haptics.Feedback(3);
    EXPECT_EQ(device.rumbles.size(), 3u);
}

TEST(HapticsTest, FeedbackGrowsWithTheMergesUpToFullStrength) {
    EXPECT_EQ(Haptics::FeedbackStrength(-1), 0);
    EXPECT_EQ(Haptics::FeedbackStrength(0), 0);
    EXPECT_LT(Haptics::FeedbackStrength(1), Haptics::FeedbackStrength(2));
    EXPECT_LT(Haptics::FeedbackStrength(2), Haptics::FeedbackStrength(4));
    EXPECT_EQ(Haptics::FeedbackStrength(6), 1.0f);
    // The largest 32-bit int must hit the cap too, without overflowing on the way.
    EXPECT_EQ(Haptics::FeedbackStrength(2147483647), 1.0f);
}

// Without a device nothing happens and nothing is kept: a long session costs no memory.
TEST(HapticsTest, WithoutADeviceRequestsAreDropped) {
    Engine::MemoryStore store;
    Haptics haptics(store);
    for (int i = 0; i < 1000; ++i) {
        // Starts at 0, so both the zero strength and counts beyond the cap are passed.
        haptics.Feedback(i);
        haptics.VibrateLight();
    }
    EXPECT_TRUE(haptics.Enabled());
    // Asking for the switch gives its default, true, without writing the key.
    EXPECT_FALSE(store.HasKey(Haptics::kEnabledKey));
}

}  // namespace
