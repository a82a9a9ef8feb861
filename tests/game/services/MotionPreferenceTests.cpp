// The reduced-motion switch: the system's preference until the player chooses, the choice kept for
// the next run, and the command line over both.

#include <vector>

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

#include "game/services/MotionPreference.h"

namespace {

TEST(MotionPreference, SystemDefaultThenTheStoredChoiceAndTheCommandLineOverBoth) {
    Engine::MemoryStore store;
    EXPECT_FALSE(Services::MotionPreference(store, false, false).Reduced());
    EXPECT_TRUE(Services::MotionPreference(store, true, false).Reduced()) << "the browser asks for it";
    {
        Services::MotionPreference first(store, true, false);
        std::vector<bool> heard;
        first.Changed.Subscribe([&](bool reduced) { heard.push_back(reduced); });
        first.SetReduced(false);
        EXPECT_FALSE(first.Reduced());
        EXPECT_EQ(heard, std::vector<bool>{false});
    }
    EXPECT_EQ(store.GetInt(Services::MotionPreference::kStoreKey, -1), 0);
    // The next run keeps the choice over the system's preference; --reduced-motion wins for its run.
    EXPECT_FALSE(Services::MotionPreference(store, true, false).Reduced());
    EXPECT_TRUE(Services::MotionPreference(store, false, true).Reduced());
    EXPECT_EQ(store.GetInt(Services::MotionPreference::kStoreKey, -1), 0) << "forcing stores nothing";
}

}  // namespace
