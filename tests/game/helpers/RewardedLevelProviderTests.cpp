#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include "game/configs/LevelGroup.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/RewardedConfig.h"
#include "game/configs/SerializableList.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"
#include "game/tools/RandomStates.h"

#include "ProviderTestContent.h"
#include "support/FaultInjectingStore.h"
#include "support/LogCapture.h"

using CoreMechanic::LevelProvider;
using CoreMechanic::RewardedLevelProvider;
using CoreMechanic::Stats;
using namespace ProviderTestContent;

namespace {

// Field order matters, because the expected values are written as bare lists: {1, 2, 0, 1} means
// one pack and two levels played in total, level position 0, and one pack finished in this pass.
struct Counters {
    int32_t rewardedPlayed, rewardedLevelsPlayed, currentLevelIndex, currentIndex;
    bool operator==(const Counters&) const = default;
};

// Only the last field is read through the parameter; the others come from whichever store is bound
// to Stats, so the argument has to be that same store.
Counters Read(Engine::IKeyValueStore& store) {
    return {Stats::RewardedPlayed(), Stats::RewardedLevelsPlayed(),
            RewardedLevelProvider::CurrentLevelIndex(),
            static_cast<int32_t>(store.GetInt("RewardedCurrentIndex", 0))};
}

class RewardedLevelProviderTest : public testing::Test {
protected:
    void SetUp() override { _global = Engine::Random::Global().State(); }
    // Runs while the store is still bound. A scope left open by the provider would show up here as
    // a changed generator or a queued state, even if the test body passed.
    void TearDown() override {
        EXPECT_EQ(Engine::Random::Global().State(), _global) << "the global generator was disturbed";
        EXPECT_EQ(Tools::Utils::SavedStates(), 0u);
    }

    // Three packs of 2, 3 and 1 levels in three themes.
    void ConfigureThreePacks() {
        config = Configs::RewardedConfig({MakePack(10, MakeLevels({11, 12}), neon),
                                          MakePack(20, MakeLevels({21, 22, 23}), forest),
                                          MakePack(30, MakeLevels({31}), classic)});
    }

    // Puts the store in the state where the next provider starts a replay pass. It leaves the
    // counters and positions alone, so those still start from zero. It writes to the store bound
    // at the time, which lets a test call it under a nested ScopedStore.
    void CompleteEverything() {
        for (const PackPtr& pack : config.Rewards()) {
            for (const LevelPtr& level : pack->Levels())
                LevelProvider::SaveLevelCompleted(level);
        }
        Configs::SerializableList<int32_t> packs;
        for (const PackPtr& pack : config.Rewards())
            packs.list.push_back(pack->HashCode());
        Stats::Store().SetString("CompletedRewards", packs.ToText());
    }

    // Plays the current pack to its end; returns its levels' hashes.
    static std::vector<int32_t> PlayPack(RewardedLevelProvider& provider) {
        // Starts at the current level, so a pack already begun yields only its remaining levels.
        // The level has to be read before MoveNext, because once that returns false the provider
        // has moved on to the next pack. The guard turns an endless pack into a failure instead of
        // a hang.
        std::vector<int32_t> played;
        for (int guard = 0; guard < 20; ++guard) {
            played.push_back(HashOf(provider.CurrentLevel()));
            if (!provider.MoveNext())
                return played;
        }
        ADD_FAILURE() << "the pack never ended";
        return played;
    }

    Engine::MemoryStore store;
    // Declared after store because it refers to it; members are destroyed in reverse, so the
    // binding ends before the store does.
    Stats::ScopedStore binding{store};
    std::shared_ptr<Themes::Theme> classic = MakeTheme("Classic");
    std::shared_ptr<Themes::Theme> neon = MakeTheme("Neon");
    std::shared_ptr<Themes::Theme> forest = MakeTheme("Forest");
    Themes::ThemesConfig themes{classic, {classic, neon, forest}};
    // Empty until a test fills it, which the test without any pack relies on.
    Configs::RewardedConfig config;

private:
    Engine::RandomState _global;
};

TEST_F(RewardedLevelProviderTest, AFreshStartOffersTheFirstConfiguredPackInItsOwnTheme) {
    ConfigureThreePacks();
    RewardedLevelProvider provider(config, themes);
    // Comparing pointers shows that the first pass hands out the configured pack itself, whereas a
    // replay hands out copies.
    EXPECT_EQ(provider.Current(), config.Rewards()[0]);
    EXPECT_EQ(provider.Current()->Theme(), neon);
    EXPECT_EQ(provider.CurrentLevel(), config.Rewards()[0]->Levels()[0]);
    EXPECT_TRUE(provider.HasPlayableLevel());
    EXPECT_FALSE(RewardedLevelProvider::IsActive());
    EXPECT_EQ(provider.Completed(), 0);
    RewardedLevelProvider::SetIsActive(true);
    EXPECT_EQ(store.GetInt("RewardedIsActive"), 1);
    EXPECT_TRUE(RewardedLevelProvider::IsActive());
}

// The first pass plays every pack in configured order; each pack ends with its counters.
TEST_F(RewardedLevelProviderTest, TheFirstPassPlaysThePacksInOrderAndCountsEveryLevelAndPack) {
    ConfigureThreePacks();
    RewardedLevelProvider provider(config, themes);
    struct Step {
        int32_t level;
        bool more;  // what MoveNext answers after it
        Counters after;
    };
    // The two totals keep growing, while the level position returns to 0 at each pack's end. The
    // pass index counts finished packs and wraps to 0 after the third, so level 31 ends with {3,
    // 6, 0, 0}.
    const std::vector<Step> steps{
        {11, true, {0, 1, 1, 0}}, {12, false, {1, 2, 0, 1}}, {21, true, {1, 3, 1, 1}},
        {22, true, {1, 4, 2, 1}}, {23, false, {2, 5, 0, 2}}, {31, false, {3, 6, 0, 0}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(HashOf(provider.CurrentLevel()), steps[i].level);
        EXPECT_EQ(provider.MoveNext(), steps[i].more);
        EXPECT_EQ(Read(store), steps[i].after);
    }
    EXPECT_EQ(store.GetString("CompletedRewards"), R"({"list":[10,20,30]})");
    EXPECT_EQ(store.GetString("CompletedLevels"), R"({"list":[11,12,21,22,23,31]})");
    // The replay pass is a shuffled set of mutated copies of all three packs.
    std::set<int32_t> replayed;
    // Copies keep the hash code of their pack, so a set of hash codes shows that each pack came
    // back, whatever order was drawn.
    for (const PackPtr& pack : provider.Items()) {
        replayed.insert(pack->HashCode());
        EXPECT_FALSE(provider.Contains(pack)) << "a replay offers copies";
    }
    EXPECT_EQ(replayed, (std::set<int32_t>{10, 20, 30}));
}

TEST_F(RewardedLevelProviderTest, DecliningAPackPassesOverAllItsLevelsAndCountsThePack) {
    ConfigureThreePacks();
    RewardedLevelProvider provider(config, themes);
    PlayPack(provider);  // the first pack
    ASSERT_EQ(provider.Current(), config.Rewards()[1]);
    provider.SkipRewarded();
    // The first pack left {1, 2, 0, 1}. Declining the second adds its three levels and one pack,
    // just as playing it would.
    EXPECT_EQ(Read(store), (Counters{2, 5, 0, 2}));
    EXPECT_EQ(provider.Current(), config.Rewards()[2]);
    // Newly built levels serve for the lookup because completion goes by hash code, not by object.
    for (int32_t hash : {21, 22, 23})
        EXPECT_TRUE(LevelProvider::IsLevelCompleted(MakeLevel(hash)));
    EXPECT_TRUE(provider.IsCompleted(config.Rewards()[1]));
}

// The analytics level number moves as the rewarded mode moves the counters around a bonus slot.
TEST_F(RewardedLevelProviderTest, APlayedPackAdvancesTheAnalyticsLevelByItsLevelsAndADeclinedOneByMore) {
    config = Configs::RewardedConfig(
        {MakePack(10, MakeLevels({11, 12, 13}), neon), MakePack(20, MakeLevels({21, 22, 23}), forest)});
    Configs::LevelsConfig levels;
    levels.SetDefaultLevels({Configs::LevelGroup(true, MakeLevels({1, 2, 3}))});
    // Hash code 0 makes both special levels null, and the assertion on IsBonusSlot confirms that
    // the level provider then stands on a bonus slot.
    levels.SetSpecialLevels({Configs::LevelGroup(true, MakeLevels({0, 0}))});
    levels.SetSpecialLevelIn({0, 0});
    Services::Settings settings(nullptr, Services::SettingsJson{});
    settings.allowBonusThemes = true;
    LevelProvider levelProvider(levels, settings);
    RewardedLevelProvider provider(config, themes);
    ASSERT_TRUE(levelProvider.IsBonusSlot());

    const int32_t start = Stats::AnalyticsLevel();
    PlayPack(provider);
    // The pack's three levels, less 1 from the offset, plus 1 for leaving the slot give a net
    // advance of 3.
    Stats::SetLevelsOffset(Stats::LevelsOffset() - 1);
    levelProvider.MoveNext();
    EXPECT_EQ(Stats::AnalyticsLevel(), start + 3);

    ASSERT_TRUE(levelProvider.IsBonusSlot());
    // A declined pack adds 3 through the offset, 3 for its passed-over levels and 1 for leaving
    // the slot, which makes the 7 expected below.
    Stats::SetLevelsOffset(Stats::LevelsOffset() + 3);
    provider.SkipRewarded();
    levelProvider.MoveNext();
    EXPECT_EQ(Stats::AnalyticsLevel(), start + 3 + 7);
    EXPECT_EQ(Stats::RewardedPlayed(), 2);
}

// An interrupted first-pass pack continues at its first level not yet completed.
TEST_F(RewardedLevelProviderTest, ARestartInsideAPackContinuesAtItsNextLevel) {
    ConfigureThreePacks();
    {
        RewardedLevelProvider provider(config, themes);
        PlayPack(provider);
        provider.MoveNext();  // 21 done
    }
    const Counters before = Read(store);
    RewardedLevelProvider restarted(config, themes);
    // Three levels are counted by now: 11, 12 and 21. Reopening must not count 21 again.
    EXPECT_EQ(Read(store).rewardedLevelsPlayed, before.rewardedLevelsPlayed);
    EXPECT_EQ(restarted.Current(), config.Rewards()[1]);
    EXPECT_EQ(restarted.Completed(), 1);
    EXPECT_EQ(PlayPack(restarted), (std::vector<int32_t>{22, 23}));
}

// In a replay pass the stored index counts the packs already finished: a restart offers the pack
// after them and the pass ends after the packs it had left, with no counter changed by the restart.
TEST_F(RewardedLevelProviderTest, ARestartInAReplayPassOffersThePackAfterTheFinishedOnes) {
    ConfigureThreePacks();
    // The first three packs are reused as they are, and two more make the pass long enough to
    // leave packs on both sides of the restart.
    config =
        Configs::RewardedConfig({config.Rewards()[0], config.Rewards()[1], config.Rewards()[2],
                                 MakePack(40, MakeLevels({41}), neon), MakePack(50, MakeLevels({51}), neon)});
    CompleteEverything();
    {
        RewardedLevelProvider provider(config, themes);
        for (int pack = 0; pack < 3; ++pack)
            PlayPack(provider);
        EXPECT_EQ(store.GetInt("RewardedCurrentIndex"), 3);
    }
    const Counters before = Read(store);
    RewardedLevelProvider restarted(config, themes);
    EXPECT_EQ(Read(store), before);
    // The index is 3 after three finished packs, and it also serves as the position in the rebuilt
    // list of the next pack to play.
    EXPECT_EQ(restarted.Current(), restarted.Items()[3]);
    PlayPack(restarted);
    EXPECT_EQ(store.GetInt("RewardedCurrentIndex"), 4);
    PlayPack(restarted);
    EXPECT_EQ(store.GetInt("RewardedCurrentIndex"), 0) << "five packs make the pass";
}

// The replay list a restart rebuilds is a fresh order; the pack that was being played still comes back,
// at its stored level position, and the pass keeps its length.
TEST_F(RewardedLevelProviderTest, ARestartInAReplayPassContinuesThePackThatWasBeingPlayed) {
    std::vector<PackPtr> packs;
    for (int32_t hash = 10; hash <= 60; hash += 10)
        packs.push_back(MakePack(hash, MakeLevels({hash + 1, hash + 2}), neon));
    config = Configs::RewardedConfig(packs);
    CompleteEverything();
    for (int restart = 0; restart < 4; ++restart) {
        SCOPED_TRACE("restart " + std::to_string(restart));
        int32_t interrupted = 0;
        {
            RewardedLevelProvider provider(config, themes);
            // One pack is finished before the first interruption, so the stored index is already 1
            // when the restarts begin. Each round then finishes the pack it interrupted, taking
            // the index to 2, 3, 4 and 5.
            if (restart == 0)
                PlayPack(provider);
            interrupted = provider.Current()->HashCode();
            ASSERT_TRUE(provider.MoveNext());  // one of its two levels
        }
        const Counters before = Read(store);
        RewardedLevelProvider restarted(config, themes);
        EXPECT_EQ(Read(store), before);
        // Hash codes are compared because the restarted provider holds newly made copies, never
        // the same objects.
        EXPECT_EQ(restarted.Current()->HashCode(), interrupted);
        EXPECT_EQ(restarted.Completed(), 1);
        // One of the two levels was finished before the restart, so a single level is left.
        EXPECT_EQ(PlayPack(restarted).size(), 1u);
    }
    // Five packs finished in this pass; one remains.
    EXPECT_EQ(store.GetInt("RewardedCurrentIndex"), 5);
    RewardedLevelProvider provider(config, themes);
    PlayPack(provider);
    EXPECT_EQ(store.GetInt("RewardedCurrentIndex"), 0) << "six packs make the pass";
}

// A replayed pack's theme is drawn among the packs' themes that can show its values: with
// allowMaxValueOverride a capped theme whose cap is at least the pack's largest value (a cap equal to it
// included), otherwise only themes without a cap. Stages of values 1 to 9 shift up, if at all, so the
// largest value of a replayed copy is 9 or 10.
TEST_F(RewardedLevelProviderTest, AReplayedPackGetsOnlyThemesThatCanShowItsValues) {
    auto capped8 = MakeTheme("Capped8", 8);
    auto capped9 = MakeTheme("Capped9", 9);
    auto capped10 = MakeTheme("Capped10", 10);
    using Allowed = std::map<int32_t, std::set<std::string>>;  // by the copy's largest value
    struct Case {
        bool allowMaxValueOverride;
        Allowed allowed;
    };
    for (const Case& c : {Case{true, {{9, {"Neon", "Capped9", "Capped10"}}, {10, {"Neon", "Capped10"}}}},
                          Case{false, {{9, {"Neon"}}, {10, {"Neon"}}}}}) {
        SCOPED_TRACE(c.allowMaxValueOverride);
        Engine::MemoryStore fresh;
        Stats::ScopedStore freshBinding(fresh);
        auto level = [](int32_t hash) {
            return MakeLevel(hash, true, CoreMechanic::Map::LevelType::Default, 9, 1);
        };
        config = Configs::RewardedConfig({MakePack(10, {level(11)}, neon, c.allowMaxValueOverride),
                                          MakePack(20, {level(21)}, capped8, c.allowMaxValueOverride),
                                          MakePack(30, {level(31)}, capped9, c.allowMaxValueOverride),
                                          MakePack(40, {level(41)}, capped10, c.allowMaxValueOverride)});
        CompleteEverything();
        RewardedLevelProvider provider(config, themes);
        Allowed seen;
        for (int pack = 0; pack < 40; ++pack) {
            const PackPtr current = provider.Current();
            ASSERT_NE(current->Theme(), nullptr);
            int32_t maxValue = 0;
            for (const LevelPtr& copy : current->Levels())
                for (const CoreMechanic::Map::LevelGrid& stage : copy->Grids())
                    maxValue = std::max(maxValue, stage.MaxValue());
            seen[maxValue].insert(current->Theme()->Name());
            provider.SkipRewarded();
        }
        // Every theme given could show the copy's values, and every one that could was given.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(RewardedLevelProviderTest, APackWithoutAnyThemeThatFitsGetsTheDefaultTheme) {
    auto capped = MakeTheme("Capped", 2);
    // The cap of 2 is below 3, so the only pack's theme is ruled out even with the override
    // allowed. Neon and Forest have no cap but belong to no pack here, so they are not candidates.
    config = Configs::RewardedConfig({MakePack(10, MakeLevels({11}), capped, true)});  // values up to 3
    CompleteEverything();
    RewardedLevelProvider provider(config, themes);
    EXPECT_EQ(provider.Current()->Theme(), classic);
}

// The pack list's mutation draws from its own nested scopes and stores the mutator state back as it
// loaded it; only the shuffle state advances.
TEST_F(RewardedLevelProviderTest, ModifyingThePacksAdvancesOnlyTheShuffleState) {
    ConfigureThreePacks();
    RewardedLevelProvider provider(config, themes);
    // A state unlike the default, so the check below would notice if the default were written over
    // it.
    const Engine::RandomState mutatorState{5, 6, 7, 8};
    store.SetString("RewardedMutatorState", mutatorState.ToJson());
    // A copy of the list, since ModifyLevels reorders the one it is given; config keeps the
    // configured order that the reference shuffle starts from.
    std::vector<PackPtr> packs = config.Rewards();
    provider.ModifyLevels(packs, true);
    EXPECT_EQ(store.GetString("RewardedMutatorState"), mutatorState.ToJson());
    auto [order, shuffled] = ReferenceShuffle(config.Rewards(), DefaultState());
    EXPECT_EQ(store.GetString("RewardedShuffleState"), shuffled.ToJson());
    ASSERT_EQ(packs.size(), order.size());
    for (size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(packs[i]->HashCode(), order[i]->HashCode());
        EXPECT_NE(packs[i]->Levels()[0], order[i]->Levels()[0]) << "levels are mutated copies";
    }
}

// A replayed pack none of whose levels may be replayed hands out no level: its offer is passed over
// with a warning, the slot counts as used and no level is counted; nothing loops.
TEST_F(RewardedLevelProviderTest, APackWithNoReplayableLevelIsPassedOverWithAWarning) {
    config = Configs::RewardedConfig({MakePack(10, {MakeLevel(11, false), MakeLevel(12, false)}, neon),
                                      MakePack(20, MakeLevels({21}), forest)});
    CompleteEverything();
    TestSupport::LogCapture log(Engine::LogLevel::Warning);
    RewardedLevelProvider provider(config, themes);
    int passedOver = 0;
    for (int offer = 0; offer < 6; ++offer) {
        if (provider.HasPlayableLevel()) {
            EXPECT_EQ(provider.Current()->HashCode(), 20);
            PlayPack(provider);
        } else {
            EXPECT_EQ(provider.Current()->HashCode(), 10);
            EXPECT_EQ(provider.CurrentLevel(), nullptr);
            ++passedOver;
            // Whichever call the mode makes, none counts a level that was never there.
            if (offer % 3 == 0)
                provider.PassOver();
            else if (offer % 3 == 1)
                provider.SkipRewarded();
            else
                EXPECT_FALSE(provider.MoveNext());
        }
    }
    EXPECT_EQ(passedOver, 3);
    EXPECT_EQ(Stats::RewardedPlayed(), 6);
    EXPECT_EQ(Stats::RewardedLevelsPlayed(), 3);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("Pack10"), std::string::npos);
}

TEST_F(RewardedLevelProviderTest, WithoutAnyPackTheSlotIsPassedOver) {
    TestSupport::LogCapture log(Engine::LogLevel::Warning);
    RewardedLevelProvider provider(config, themes);
    EXPECT_EQ(provider.Current(), nullptr);
    EXPECT_FALSE(provider.HasPlayableLevel());
    provider.SkipRewarded();
    EXPECT_FALSE(provider.MoveNext());
    EXPECT_EQ(Stats::RewardedPlayed(), 2);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(RewardedLevelProviderTest, DamagedStoredPositionsReadAsTheStartOfThePass) {
    ConfigureThreePacks();
    CompleteEverything();
    store.SetInt("RewardedCurrentIndex", -2);
    store.SetInt("RewardedCurrentLevelIndex", -1);
    store.SetString("RewardedShuffleState", "{}");
    TestSupport::LogCapture log(Engine::LogLevel::Warning);
    RewardedLevelProvider provider(config, themes);
    EXPECT_EQ(provider.Current(), provider.Items()[0]);
    EXPECT_EQ(provider.Completed(), 0);
    EXPECT_GE(log.lines.size(), 3u);
    EXPECT_EQ(store.GetString("CompletedRewards"), R"({"list":[10,20,30]})");
}

// Every pack level is one commit: killed at any of them, the store reopens to the state after the
// levels before it.
TEST_F(RewardedLevelProviderTest, AKillAtAnyCommitLeavesTheStateOfTheLevelsBefore) {
    ConfigureThreePacks();
    // Only these keys are compared, so a new key that the provider stores has to be added here to
    // be covered.
    const std::vector<std::string> keys{
        "RewardedCurrentIndex", "RewardedCurrentLevelIndex", "Rewarded_LevelIndex", "RewardedPlayed",
        "RewardedLevelsPlayed", "CompletedRewards",          "CompletedLevels",     "RewardedShuffleState",
        "RewardedMutatorState", "RewardedCurrentPack"};
    auto snapshot = [&](Engine::IKeyValueStore& s) {
        std::map<std::string, std::string> values;
        for (const std::string& key : keys) {
            // An absent key is left out of the map, which keeps it distinct from one stored as 0
            // or as empty text. Joining the text and integer readings lets one map hold keys of
            // both kinds.
            if (s.HasKey(key))
                values[key] = s.GetString(key, "") + "|" + std::to_string(s.GetInt(key, 0));
        }
        return values;
    };
    // The first pass has six levels, so eight moves reach two levels into the replay.
    const int levels = 8;  // through the end of the first pass and into the replay
    std::vector<std::map<std::string, std::string>> snapshots;
    {
        Engine::MemoryStore reference;
        Stats::ScopedStore referenceBinding(reference);
        // Entry 0 is the empty store, entry 1 the store after construction, and entry n + 1 the
        // store after n levels.
        snapshots.push_back(snapshot(reference));
        RewardedLevelProvider provider(config, themes);
        snapshots.push_back(snapshot(reference));
        for (int i = 0; i < levels; ++i) {
            provider.MoveNext();
            snapshots.push_back(snapshot(reference));
        }
    }
    // Commit 1 belongs to the constructor and commits 2 to 9 to the eight moves. A kill at commit
    // 4 hits the third move, so the store has to match entry 3, taken after two levels. If a move
    // committed twice, the later numbers would no longer line up and the comparison would fail.
    for (int commit = 1; commit <= levels + 1; ++commit) {
        SCOPED_TRACE("killed at commit " + std::to_string(commit));
        Engine::MemoryStore inner;
        TestSupport::FaultInjectingStore faulty(inner, commit, TestSupport::FaultInjectingStore::Mode::Stop);
        {
            Stats::ScopedStore faultyBinding(faulty);
            try {
                RewardedLevelProvider provider(config, themes);
                for (int i = 0; i < levels; ++i)
                    provider.MoveNext();
                FAIL() << "the store never stopped";
            } catch (const TestSupport::FaultInjectingStore::Stopped&) {
            }
        }
        // The exception leaves through the provider's open scopes, and each of them has to give
        // its saved state back on the way out.
        EXPECT_EQ(Tools::Utils::SavedStates(), 0u);
        EXPECT_EQ(snapshot(inner), snapshots[static_cast<size_t>(commit - 1)]);
    }
}

}  // namespace
