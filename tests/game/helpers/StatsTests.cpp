/*
 * Checks saved counters from both sides: a value set through an accessor must land in the bound
 * store under its own key, and a value put straight into the store must come back through the
 * accessor. The fixture gives each of its tests a new in-memory store, so counters begin at their
 * defaults and nothing leaks between tests. The last test leaves the fixture out because it must
 * begin with no store bound.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include "game/core/helpers/Stats.h"

using CoreMechanic::Stats;

namespace {

// One row per counter, so a single loop can put them all through the same checks. A new counter
// needs a row here to be covered.
struct Counter {
    const char* key;
    int32_t defaultValue;
    std::function<int32_t()> get;
    std::function<void(int32_t)> set;
};

std::vector<Counter> Counters() {
    return {
        {"LevelsPlayed", 1, Stats::LevelsPlayed, Stats::SetLevelsPlayed},
        {"RewardedLevelsPlayed", 0, Stats::RewardedLevelsPlayed, Stats::SetRewardedLevelsPlayed},
        {"LevelsOffset", 0, Stats::LevelsOffset, Stats::SetLevelsOffset},
        {"RewardedPlayed", 0, Stats::RewardedPlayed, Stats::SetRewardedPlayed},
        {"LevelsTillNextSpecial", -1, Stats::LevelsTillNextSpecial, Stats::SetLevelsTillNextSpecial},
        {"SpecialLevelsPlayed", 0, Stats::SpecialLevelsPlayed, Stats::SetSpecialLevelsPlayed},
        {"BossesCompleted", 0, Stats::BossesCompleted, Stats::SetBossesCompleted},
        {"PaintBossesCompleted", 0, Stats::PaintBossesCompleted, Stats::SetPaintBossesCompleted},
        {"MergeBossesCompleted", 0, Stats::MergeBossesCompleted, Stats::SetMergeBossesCompleted},
    };
}

class StatsTest : public testing::Test {
protected:
    // Must stay declared before the binding: members are destroyed in reverse order, so the
    // binding ends while the store it refers to still exists.
    Engine::MemoryStore store;
    Stats::ScopedStore binding{store};
};

TEST_F(StatsTest, EveryCounterReadsItsDefaultThenWhatWasStoredUnderItsOwnKey) {
    for (const Counter& counter : Counters()) {
        SCOPED_TRACE(counter.key);
        EXPECT_EQ(counter.get(), counter.defaultValue);
        EXPECT_FALSE(store.HasKey(counter.key));  // reading never writes
        // Adding 7 keeps the written value apart from the default, for example -1 becomes 6, so a
        // setter that did nothing would be noticed.
        counter.set(counter.defaultValue + 7);
        // The fallback -999 matches no expected value, so a missing or misspelt key fails here.
        EXPECT_EQ(store.GetInt(counter.key, -999), counter.defaultValue + 7);
        // Nothing is cached: a write straight to the store is seen at once.
        store.SetInt(counter.key, 42);
        EXPECT_EQ(counter.get(), 42);
    }
}

TEST_F(StatsTest, AnalyticsLevelIsLevelsPlayedPlusBonusLevelsPlusOffset) {
    EXPECT_EQ(Stats::AnalyticsLevel(), 1);  // a fresh install
    Stats::SetLevelsPlayed(10);
    Stats::SetRewardedLevelsPlayed(4);
    Stats::SetLevelsOffset(-2);
    // 10 + 4 - 2 = 12; the offset may be negative.
    EXPECT_EQ(Stats::AnalyticsLevel(), 12);
    Stats::SetLevelsPlayed(std::numeric_limits<int32_t>::max());
    // The true sum is two above the int32 maximum, so the result must stop at the limit instead of
    // wrapping to a negative level.
    EXPECT_EQ(Stats::AnalyticsLevel(), std::numeric_limits<int32_t>::max());
}

TEST_F(StatsTest, DamagedCountersReadAsTheirDefaultsWithoutTouchingOtherKeys) {
    store.SetString("LevelsPlayed", "twelve");
    // The 64-bit literal matters: shifting a plain 32-bit int by 40 is undefined. The stored value
    // does not fit an int32 counter.
    store.SetInt("BossesCompleted", int64_t{1} << 40);
    store.SetInt("SpecialLevelsPlayed", 5);
    EXPECT_EQ(Stats::LevelsPlayed(), 1);
    EXPECT_EQ(Stats::BossesCompleted(), 0);
    EXPECT_EQ(Stats::SpecialLevelsPlayed(), 5);
    EXPECT_EQ(store.GetString("LevelsPlayed"), "twelve");  // left for the next write to replace
}

TEST_F(StatsTest, DefaultRandomStateIsTheFourWordObject) {
    const auto state = Engine::RandomState::FromJson(Stats::DefaultRandomState);
    // Stops the test here on a parse failure, since the next line dereferences the optional.
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(*state, (Engine::RandomState{-84652898, 1108502381, 626203079, 1209481446}));
}

TEST(StatsBindingTest, WithoutABoundStoreEveryAccessFailsLoudly) {
    ASSERT_FALSE(Stats::HasStore());
    EXPECT_THROW(Stats::LevelsPlayed(), std::logic_error);
    EXPECT_THROW(Stats::SetLevelsPlayed(3), std::logic_error);
    {
        Engine::MemoryStore store;
        Stats::ScopedStore binding(store);
        EXPECT_TRUE(Stats::HasStore());
    }
    // Leaving the inner scope ends the binding, which brings back the unbound state.
    EXPECT_FALSE(Stats::HasStore());
}

}  // namespace
