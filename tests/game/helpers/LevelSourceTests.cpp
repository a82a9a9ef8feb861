#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/LevelSource.h"
#include "game/core/helpers/Stats.h"

#include "ProviderTestContent.h"
#include "support/LogCapture.h"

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
        EXPECT_EQ(Engine::Random::Global().State(), _global) << "the global generator was disturbed";
    }

    // Plays n entries (Current, recorded as completed, then MoveNext) and returns their hashes.
    static std::vector<int32_t> Play(LevelSource& source, int n) {
        std::vector<int32_t> played;
        for (int i = 0; i < n; ++i) {
            played.push_back(HashOf(source.Current()));
            LevelProvider::SaveLevelCompleted(source.Current());
            source.MoveNext();
        }
        return played;
    }

    // Plays until the pass ends; returns the hashes played.
    static std::vector<int32_t> PlayPass(LevelSource& source) {
        std::vector<int32_t> played;
        for (int guard = 0; guard < 100; ++guard) {
            played.push_back(HashOf(source.Current()));
            LevelProvider::SaveLevelCompleted(source.Current());
            if (!source.MoveNext())
                return played;
        }
        ADD_FAILURE() << "the pass never ended";
        return played;
    }

    void CompleteAll() {
        for (const LevelPtr& level : levels)
            LevelProvider::SaveLevelCompleted(level);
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
    EXPECT_EQ(source.Current(), levels[0]) << "the first pass plays the authored level, not a copy";
    EXPECT_EQ(Play(source, 3), (std::vector<int32_t>{1, 3, 5}));
}

// Every pass after the first holds the replayable levels in the order the stored shuffle state draws,
// each one a mutated copy drawn from the stored mutator state. The end of a pass advances both states
// past one draw, and the next pass is the one drawn from the advanced states, which are what the store
// holds while it is played.
TEST_F(LevelSourceTest, ReplayPassesShuffleAndMutateTheReplayableLevelsFromTheStoredStates) {
    levels[2]->SetUseInRandom(false);  // level 3 is played once and never again
    LevelSource source(levels, kKeys);
    EXPECT_EQ(PlayPass(source), (std::vector<int32_t>{1, 2, 3, 4, 5}));

    std::vector<LevelPtr> replayable{levels[0], levels[1], levels[3], levels[4]};
    Engine::RandomState shuffleState = DefaultState();
    Engine::RandomState mutatorState = DefaultState();
    // The reference draw: the shuffled order, then every level of it mutated in order; both states
    // come back advanced.
    auto draw = [&replayable](Engine::RandomState& shuffle, Engine::RandomState& mutator) {
        auto [order, shuffled] = ReferenceShuffle(replayable, shuffle);
        shuffle = shuffled;
        const Engine::RandomState global = Engine::Random::Global().State();
        Engine::Random::Global().SetState(mutator);
        std::vector<LevelPtr> mutated;
        for (const LevelPtr& level : order)
            mutated.push_back(level->Mutate());
        mutator = Engine::Random::Global().State();
        Engine::Random::Global().SetState(global);
        return std::make_pair(order, mutated);
    };
    std::vector<std::vector<int32_t>> passes;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE("replay pass " + std::to_string(pass + 1));
        draw(shuffleState, mutatorState);
        Engine::RandomState shuffleCopy = shuffleState;
        Engine::RandomState mutatorCopy = mutatorState;
        auto [order, mutated] = draw(shuffleCopy, mutatorCopy);

        EXPECT_EQ(Hashes(source.Items()), Hashes(order));
        ASSERT_EQ(source.Items().size(), mutated.size());
        for (size_t i = 0; i < mutated.size(); ++i) {
            EXPECT_NE(source.Items()[i], order[i]) << "a replay plays a copy";
            EXPECT_EQ(source.Items()[i]->Grids()[0].Entities(), mutated[i]->Grids()[0].Entities());
            EXPECT_EQ(source.Items()[i]->Grids()[0].Size(), mutated[i]->Grids()[0].Size());
        }
        EXPECT_EQ(store.GetString("ShuffleState"), shuffleState.ToJson());
        EXPECT_EQ(store.GetString("MutatorState"), mutatorState.ToJson());
        EXPECT_EQ(store.GetInt("CurrentIndex", -1), 0);
        // Every pass is drawn from the authored sequence again, not from the previous pass.
        passes.push_back(PlayPass(source));
        EXPECT_EQ(passes.back(), Hashes(order));
    }
    EXPECT_NE(passes[0], passes[1]);
}

struct ResumeCase {
    const char* name;
    bool replay;  // interrupted in a replay pass rather than the first pass
    int played;   // entries of the pass played before the restart
};

void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelSourceResumeTest : public LevelSourceTest, public testing::WithParamInterface<ResumeCase> {};

// A restart carries on after the last entry played with exactly the levels an uninterrupted run plays,
// in the first pass and in a replay pass alike.
TEST_P(LevelSourceResumeTest, ARestartResumesAfterTheLastEntryPlayed) {
    const ResumeCase& c = GetParam();
    if (c.replay)
        CompleteAll();
    std::vector<int32_t> uninterrupted;
    {
        Engine::MemoryStore reference;
        Stats::ScopedStore referenceBinding(reference);
        if (c.replay)
            CompleteAll();
        LevelSource source(levels, kKeys);
        uninterrupted = PlayPass(source);
    }

    std::vector<int32_t> played;
    {
        LevelSource source(levels, kKeys);
        played = Play(source, c.played);
    }
    EXPECT_EQ(store.GetInt("CurrentIndex", 0), c.played);
    LevelSource restarted(levels, kKeys);
    std::vector<int32_t> rest = PlayPass(restarted);
    EXPECT_EQ(played.size() + rest.size(), levels.size()) << "the pass lost or repeated an entry";
    played.insert(played.end(), rest.begin(), rest.end());
    EXPECT_EQ(played, uninterrupted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSourceResumeTest,
    testing::Values(ResumeCase{"FirstPassAtStart", false, 0}, ResumeCase{"FirstPassAfterOne", false, 1},
                    ResumeCase{"FirstPassBeforeLast", false, 4}, ResumeCase{"ReplayAtStart", true, 0},
                    ResumeCase{"ReplayAfterOne", true, 1}, ResumeCase{"ReplayAfterThree", true, 3},
                    ResumeCase{"ReplayBeforeLast", true, 4}),
    [](const testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });

// The replay list a restart rebuilds is the pass under way, drawn again from the stored states (the
// same order and the same mutations, the start-up writing nothing); the pass after it is drawn afresh.
TEST_F(LevelSourceTest, ThePassAfterARestartedReplayPassIsDrawnAfresh) {
    CompleteAll();
    std::vector<LevelPtr> restartedPass;
    {
        LevelSource source(levels, kKeys);
        restartedPass = source.Items();
    }
    const std::string shuffleState = store.GetString("ShuffleState");
    LevelSource source(levels, kKeys);  // a second start: the list is rebuilt again
    EXPECT_EQ(store.GetString("ShuffleState"), shuffleState);
    ASSERT_EQ(Hashes(source.Items()), Hashes(restartedPass));
    for (size_t i = 0; i < restartedPass.size(); ++i)
        EXPECT_EQ(source.Items()[i]->Grids()[0].Entities(), restartedPass[i]->Grids()[0].Entities());
    const std::vector<int32_t> pass = PlayPass(source);
    EXPECT_NE(Hashes(source.Items()), pass);
}

TEST_F(LevelSourceTest, AStoredIndexBeyondTheListStartsAFreshOrderAtItsFirstEntry) {
    CompleteAll();
    store.SetInt("CurrentIndex", 12);
    LevelSource source(levels, kKeys);
    EXPECT_EQ(store.GetInt("CurrentIndex", -1), 0);
    EXPECT_EQ(source.Current(), source.Items().front());
    EXPECT_EQ(PlayPass(source).size(), levels.size());
}

struct DamagedKey {
    const char* name;
    const char* key;
    const char* text;  // stored as a text, unless integer is set
    int64_t integer;
    const char* warning;  // part of the expected warning; empty when the store itself reports it
};

void PrintTo(const DamagedKey& c, std::ostream* os) {
    *os << c.name;
}

class LevelSourceDamagedKeyTest : public LevelSourceTest, public testing::WithParamInterface<DamagedKey> {};

// A damaged value reads as the key's default with a warning; the source is built as on a store
// without the key, and no other key is written because of it.
TEST_P(LevelSourceDamagedKeyTest, ReadsAsTheDefaultWithAWarningAndLeavesOtherKeysAlone) {
    const DamagedKey& c = GetParam();
    CompleteAll();
    store.SetInt("CurrentIndex", 2);
    store.SetString("Unrelated", "kept");
    if (c.text != nullptr)
        store.SetString(c.key, c.text);
    else
        store.SetInt(c.key, c.integer);

    std::vector<int32_t> expected;
    {
        Engine::MemoryStore clean;
        Stats::ScopedStore cleanBinding(clean);
        CompleteAll();
        if (std::string(c.key) != "CurrentIndex")
            clean.SetInt("CurrentIndex", 2);
        if (std::string(c.key) == "CompletedLevels")
            clean.DeleteKey("CompletedLevels");
        LevelSource source(levels, kKeys);
        expected = Hashes(source.Items());
        expected.erase(expected.begin(), expected.begin() + (clean.GetInt("CurrentIndex") == 2 ? 2 : 0));
    }

    TestSupport::LogCapture log(Engine::LogLevel::Warning);
    LevelSource source(levels, kKeys);
    std::vector<int32_t> rest = PlayPass(source);
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(store.GetString("Unrelated"), "kept");
    EXPECT_TRUE(log.Mentions(c.warning)) << "no warning naming " << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSourceDamagedKeyTest,
    testing::Values(
        DamagedKey{"ShuffleStateNotJson", "ShuffleState", "{s0:1", 0, "ShuffleState"},
        DamagedKey{"ShuffleStateMissingWords", "ShuffleState", R"({"s0":1,"s1":2})", 0, "ShuffleState"},
        DamagedKey{"MutatorStateWordTooLarge", "MutatorState", R"({"s0":1,"s1":2,"s2":3,"s3":4294967296})", 0,
                   "MutatorState"},
        DamagedKey{"MutatorStateAnArray", "MutatorState", "[1,2,3,4]", 0, "MutatorState"},
        DamagedKey{"NegativeIndex", "CurrentIndex", nullptr, -3, "CurrentIndex"},
        DamagedKey{"CompletedNotAList", "CompletedLevels", R"({"list":[1,"two"]})", 0, "CompletedLevels"}),
    [](const testing::TestParamInfo<DamagedKey>& info) { return info.param.name; });

TEST_F(LevelSourceTest, AnUnreadableCompletedListIsReplacedOnlyWithAWarningThatQuotesIt) {
    store.SetString("CompletedLevels", "garbage");
    TestSupport::LogCapture log(Engine::LogLevel::Warning);
    LevelSource source(levels, kKeys);
    EXPECT_EQ(store.GetString("CompletedLevels"), "garbage") << "a read must not write";
    Play(source, 1);
    EXPECT_EQ(store.GetString("CompletedLevels"), R"({"list":[1]})");
    EXPECT_TRUE(log.Mentions("'garbage'"));
}

}  // namespace
