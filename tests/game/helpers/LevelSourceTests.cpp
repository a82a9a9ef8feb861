#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/LevelSource.h"
#include "game/core/helpers/Stats.h"

#include "ProviderTestContent.h"

using CoreMechanic::LevelProvider;
using CoreMechanic::LevelSource;
using CoreMechanic::Stats;
using namespace ProviderTestContent;

namespace {

const LevelSource::Keys kKeys{"ShuffleState", "MutatorState", "CurrentIndex"};

class LevelSourceTest : public testing::Test {
protected:
    void SetUp() override { _global = Engine::Random::Global().State(); }
    void TearDown() override {
        EXPECT_EQ(Engine::Random::Global().State(), _global) << "global generator disturbed";
    }

    // Plays n levels (Current, then MoveNext) and returns their hashes.
    static std::vector<int32_t> Play(LevelSource& source, int n) {
        std::vector<int32_t> played;
        for (int i = 0; i < n; ++i) {
            played.push_back(HashOf(source.Current()));
            LevelProvider::SaveLevelCompleted(source.Current());
            source.MoveNext();
        }
        return played;
    }

    Engine::MemoryStore store;
    Stats::ScopedStore binding{store};
    std::vector<LevelPtr> levels = MakeLevels({1, 2, 3, 4, 5});

private:
    Engine::RandomState _global;
};

TEST_F(LevelSourceTest, FirstPassPlaysTheUncompletedLevelsInAuthoredOrder) {
    store.SetString("CompletedLevels", R"({"list":[2,4]})");
    store.SetInt("CurrentIndex", 7);  // a first pass counts from its first pending level
    LevelSource source(levels, kKeys);
    EXPECT_EQ(store.GetInt("CurrentIndex", -1), 0);
    EXPECT_EQ(HashOf(source.Current()), 1);
    EXPECT_EQ(source.Current(), levels[0]) << "first pass plays the authored level, not a copy";
    EXPECT_EQ(Play(source, 3), (std::vector<int32_t>{1, 3, 5}));
}

}  // namespace
