#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include "game/configs/LevelGroup.h"
#include "game/configs/LevelsConfig.h"
#include "game/configs/RewardedConfig.h"
#include "game/core/helpers/LevelProvider.h"
#include "game/core/helpers/RewardedLevelProvider.h"
#include "game/core/helpers/Stats.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"
#include "game/tools/RandomStates.h"

#include "ProviderTestContent.h"
#include "support/FaultInjectingStore.h"

using CoreMechanic::LevelProvider;
using CoreMechanic::RewardedLevelProvider;
using CoreMechanic::Stats;
using CoreMechanic::Map::LevelType;
using namespace ProviderTestContent;

namespace {

// Every key the level provider reads or writes, for comparing whole store states.
const std::vector<std::string> kIntKeys{"CurrentIndex",          "SpecialCurrentIndex", "LevelsPlayed",
                                        "LevelsTillNextSpecial", "SpecialLevelsPlayed", "BossesCompleted",
                                        "PaintBossesCompleted",  "MergeBossesCompleted"};
const std::vector<std::string> kTextKeys{"ShuffleState",        "MutatorState",
                                         "SpecialShuffleState", "SpecialMutatorState",
                                         "CompletedLevels",     "SpecialLevelsCountGenerator"};

std::map<std::string, std::string> Snapshot(Engine::IKeyValueStore& store) {
    std::map<std::string, std::string> values;
    for (const std::string& key : kIntKeys) {
        if (store.HasKey(key))
            values[key] = std::to_string(store.GetInt(key));
    }
    for (const std::string& key : kTextKeys) {
        if (store.HasKey(key))
            values[key] = store.GetString(key);
    }
    return values;
}

class LevelProviderTest : public testing::Test {
protected:
    LevelProviderTest() : settings(nullptr, Services::SettingsJson{}) {}

    void SetUp() override { _global = Engine::Random::Global().State(); }
    void TearDown() override {
        EXPECT_EQ(Engine::Random::Global().State(), _global) << "the global generator was disturbed";
    }

    void Configure(std::vector<int32_t> ordinary, std::vector<int32_t> special, Engine::Vector2Int specialIn,
                   bool bonusSlots = true) {
        config.SetDefaultLevels({Configs::LevelGroup(true, MakeLevels(ordinary))});
        config.SetSpecialLevels({Configs::LevelGroup(true, MakeLevels(special))});
        config.SetSpecialLevelIn(specialIn);
        settings.allowBonusThemes = bonusSlots;
    }

    // Plays n turns (CurrentLevel, then MoveNext); returns the hashes, 0 for a bonus slot. A bonus slot
    // uses up one pack, as the bonus-pack provider records it.
    static std::vector<int32_t> Play(LevelProvider& provider, int n) {
        std::vector<int32_t> played;
        for (int i = 0; i < n; ++i) {
            played.push_back(HashOf(provider.CurrentLevel()));
            if (provider.IsBonusSlot())
                Stats::SetRewardedPlayed(Stats::RewardedPlayed() + 1);
            provider.MoveNext();
        }
        return played;
    }

    Engine::MemoryStore store;
    Stats::ScopedStore binding{store};
    Configs::LevelsConfig config;
    Services::Settings settings;

private:
    Engine::RandomState _global;
};

// With a fixed count of two, two ordinary levels come between special ones; the countdown steps on
// every turn and the ordinary source also steps on the turn that brings the countdown to 0.
TEST_F(LevelProviderTest, SpecialLevelsComeAfterTheDrawnNumberOfOrdinaryLevels) {
    Configure({1, 2, 3, 4, 5, 6}, {101, 102, 103}, {2, 2});
    LevelProvider provider(config, settings);
    EXPECT_EQ(Stats::LevelsTillNextSpecial(), 2);

    struct Turn {
        int32_t level;
        int32_t tillNextSpecial;  // before the turn
        int32_t levelsPlayed;     // before the turn
    };
    const std::vector<Turn> turns{{1, 2, 1},   {2, 1, 2}, {101, 0, 3}, {3, 2, 4},  {4, 1, 5},
                                  {102, 0, 6}, {5, 2, 7}, {6, 1, 8},   {103, 0, 9}};
    for (size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        EXPECT_EQ(HashOf(provider.CurrentLevel()), turns[i].level);
        EXPECT_EQ(Stats::LevelsTillNextSpecial(), turns[i].tillNextSpecial);
        EXPECT_EQ(Stats::LevelsPlayed(), turns[i].levelsPlayed);
        provider.MoveNext();
    }
    EXPECT_EQ(Stats::SpecialLevelsPlayed(), 3);
    EXPECT_EQ(store.GetString("CompletedLevels"), R"({"list":[1,2,101,3,4,102,5,6,103]})");
}

// Each count is one draw from the stored count generator over the inclusive range.
TEST_F(LevelProviderTest, TheCountdownIsDrawnFromTheStoredGeneratorOverTheInclusiveRange) {
    Configure({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {101, 102, 103, 104}, {0, 3});
    Engine::Random reference(DefaultState());
    std::vector<int32_t> expected;
    int32_t ordinary = 1;
    int32_t special = 101;
    for (int draw = 0; draw < 4; ++draw) {
        const int32_t count = reference.Range(0, 4);
        for (int32_t i = 0; i < count; ++i)
            expected.push_back(ordinary++);
        expected.push_back(special++);
    }

    LevelProvider provider(config, settings);
    EXPECT_EQ(Play(provider, static_cast<int>(expected.size())), expected);
    reference.Range(0, 4);  // the draw made after the fourth special level
    EXPECT_EQ(store.GetString("SpecialLevelsCountGenerator"), reference.State().ToJson());
}

TEST_F(LevelProviderTest, BeatenPaintAndMergeBossesAreCountedAndOtherSpecialKindsAreNot) {
    struct Case {
        LevelType type;
        int32_t paint, merge, bosses;
    };
    for (const Case& c : {Case{LevelType::BossPaint, 1, 0, 1}, Case{LevelType::BossMergeTarget, 0, 1, 1},
                          Case{LevelType::BossSticky, 0, 0, 0}, Case{LevelType::Lock, 0, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine::MemoryStore fresh;
        Stats::ScopedStore freshBinding(fresh);
        config.SetDefaultLevels({Configs::LevelGroup(true, MakeLevels({1}))});
        config.SetSpecialLevels({Configs::LevelGroup(true, {MakeLevel(101, true, c.type)})});
        config.SetSpecialLevelIn({0, 0});
        LevelProvider provider(config, settings);
        ASSERT_EQ(HashOf(provider.CurrentLevel()), 101);
        provider.MoveNext();
        EXPECT_EQ(Stats::PaintBossesCompleted(), c.paint);
        EXPECT_EQ(Stats::MergeBossesCompleted(), c.merge);
        EXPECT_EQ(Stats::BossesCompleted(), c.bosses);
    }
}

TEST_F(LevelProviderTest, EmptySpecialEntriesAreBonusSlotsOnlyWhenBonusThemesAreAllowed) {
    struct Case {
        bool allowBonusThemes;
        std::vector<int32_t> turns;
    };
    for (const Case& c : {Case{true, {1, 101, 2, 0, 3, 102}}, Case{false, {1, 101, 2, 102, 3, 102}}}) {
        SCOPED_TRACE(c.allowBonusThemes);
        Engine::MemoryStore fresh;
        Stats::ScopedStore freshBinding(fresh);
        Configure({1, 2, 3}, {101, 0, 102}, {1, 1}, c.allowBonusThemes);
        LevelProvider provider(config, settings);
        std::vector<int32_t> played;
        std::vector<bool> slots;
        for (size_t i = 0; i < c.turns.size(); ++i) {
            played.push_back(HashOf(provider.CurrentLevel()));
            slots.push_back(provider.IsBonusSlot());
            provider.MoveNext();
        }
        // The last turn of the second case is a replay copy (the first of the replay order): compare
        // hashes only.
        EXPECT_EQ(played, c.turns);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i], c.turns[i] == 0) << "turn " << i + 1;
    }
}

// Bonus slots leave no completion record; a restart counts "RewardedPlayed" of them as used.
TEST_F(LevelProviderTest, ARestartInTheFirstPassPassesOverTheBonusSlotsAlreadyUsed) {
    Configure({1, 2, 3, 4}, {0, 101, 0, 102}, {0, 0});
    store.SetString("CompletedLevels", R"({"list":[101]})");
    store.SetInt("LevelsTillNextSpecial", 0);
    struct Case {
        int32_t rewardedPlayed;
        std::vector<int32_t> specials;
    };
    for (const Case& c : {Case{0, {0, 0, 102}}, Case{1, {0, 102}}, Case{2, {102}}}) {
        SCOPED_TRACE(c.rewardedPlayed);
        store.SetInt("RewardedPlayed", c.rewardedPlayed);
        store.DeleteKey("SpecialCurrentIndex");
        LevelProvider provider(config, settings);
        EXPECT_EQ(Hashes(provider.SpecialLevelSource().Items()), c.specials);
        EXPECT_EQ(HashOf(provider.CurrentLevel()), c.specials.front());
    }
}

TEST_F(LevelProviderTest, ALevelCompletedTwiceIsRecordedOnce) {
    const LevelPtr level = MakeLevel(7);
    EXPECT_FALSE(LevelProvider::IsLevelCompleted(level));
    LevelProvider::SaveLevelCompleted(level);
    LevelProvider::SaveLevelCompleted(MakeLevel(7));  // a mutated copy keeps the hash
    LevelProvider::SaveLevelCompleted(nullptr);
    EXPECT_TRUE(LevelProvider::IsLevelCompleted(level));
    EXPECT_EQ(store.GetString("CompletedLevels"), R"({"list":[7]})");
    EXPECT_THROW(LevelProvider::IsLevelCompleted(nullptr), std::invalid_argument);
}

TEST_F(LevelProviderTest, EmptyOrdinaryEntriesAreLeftOut) {
    Configure({1, 0, 2}, {101}, {5, 5});
    LevelProvider provider(config, settings);
    EXPECT_EQ(Play(provider, 2), (std::vector<int32_t>{1, 2}));
}

struct RestartCase {
    const char* name;
    int turnsBefore;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelProviderRestartTest : public LevelProviderTest, public testing::WithParamInterface<RestartCase> {};

// A provider rebuilt from the store carries on with the very turn an uninterrupted one would play next
// (the first passes of both sources, bonus slots, countdown and special count generator included).
TEST_P(LevelProviderRestartTest, AProviderRebuiltFromTheStoreContinuesTheSequence) {
    Configure({1, 2, 3, 4, 5, 6, 7, 8}, {101, 0, 102, 103}, {0, 2});
    const int total = 9;  // the last turn is the last special level of the first pass
    std::vector<int32_t> uninterrupted;
    {
        Engine::MemoryStore reference;
        Stats::ScopedStore referenceBinding(reference);
        LevelProvider provider(config, settings);
        uninterrupted = Play(provider, total);
    }
    std::vector<int32_t> played;
    {
        LevelProvider provider(config, settings);
        played = Play(provider, GetParam().turnsBefore);
    }
    const int32_t levelsPlayed = Stats::LevelsPlayed();
    LevelProvider restarted(config, settings);
    EXPECT_EQ(Stats::LevelsPlayed(), levelsPlayed) << "a restart counts nothing";
    std::vector<int32_t> rest = Play(restarted, total - GetParam().turnsBefore);
    played.insert(played.end(), rest.begin(), rest.end());
    EXPECT_EQ(played, uninterrupted);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelProviderRestartTest,
                         testing::Values(RestartCase{"Fresh", 0}, RestartCase{"AfterOne", 1},
                                         RestartCase{"AfterThree", 3}, RestartCase{"AfterSix", 6},
                                         RestartCase{"AfterEight", 8}),
                         [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

// Building the provider is one commit and every turn is one more. Killed at any commit, the store holds
// exactly the state after the commits before it, and a provider reopened on it plays on from there.
TEST_F(LevelProviderTest, AKillAtAnyCommitLeavesTheStateOfTheTurnsBefore) {
    Configure({1, 2, 3}, {101, 102}, {1, 1});  // both sources wrap into replays within the run
    const int turns = 9;
    std::vector<std::map<std::string, std::string>> snapshots;  // after each commit
    std::vector<int32_t> uninterrupted;
    {
        Engine::MemoryStore reference;
        Stats::ScopedStore referenceBinding(reference);
        snapshots.push_back(Snapshot(reference));
        LevelProvider provider(config, settings);
        snapshots.push_back(Snapshot(reference));
        for (int i = 0; i < turns; ++i) {
            uninterrupted.push_back(HashOf(provider.CurrentLevel()));
            provider.MoveNext();
            snapshots.push_back(Snapshot(reference));
        }
    }

    for (int commit = 1; commit <= turns + 1; ++commit) {
        SCOPED_TRACE("killed at commit " + std::to_string(commit));
        Engine::MemoryStore inner;
        TestSupport::FaultInjectingStore faulty(inner, commit, TestSupport::FaultInjectingStore::Mode::Stop);
        {
            Stats::ScopedStore faultyBinding(faulty);
            try {
                LevelProvider provider(config, settings);
                for (int i = 0; i < turns; ++i)
                    provider.MoveNext();
                FAIL() << "the store never stopped";
            } catch (const TestSupport::FaultInjectingStore::Stopped&) {
            }
        }
        EXPECT_EQ(Tools::Utils::SavedStates(), 0u) << "a random scope was left open";
        ASSERT_EQ(Snapshot(inner), snapshots[static_cast<size_t>(commit - 1)]);
        Stats::ScopedStore innerBinding(inner);
        LevelProvider reopened(config, settings);
        // In a first pass and in a replay pass alike, the reopened provider plays on with the turn that
        // had not been committed: the level on screen when the process died.
        const size_t done = commit >= 2 ? static_cast<size_t>(commit - 2) : 0;
        std::vector<int32_t> rest;
        for (size_t i = done; i < uninterrupted.size(); ++i) {
            rest.push_back(HashOf(reopened.CurrentLevel()));
            reopened.MoveNext();
        }
        EXPECT_EQ(rest, std::vector<int32_t>(uninterrupted.begin() + static_cast<std::ptrdiff_t>(done),
                                             uninterrupted.end()));
    }
}

// The main sequence and the bonus packs as the game modes commit them, one turn a level: a level of
// the main sequence ends in one commit (with the stage reset the level manager joins to it); at a
// bonus slot a declined offer is one commit (the analytics correction, the pack passed over, the slot
// passed), an accepted pack is marked active in one commit and each of its levels ends in one more,
// the last joined with the move past the slot.
class GameSequence {
public:
    GameSequence(const Configs::LevelsConfig& levels, const Services::Settings& settings,
                 const Configs::RewardedConfig& packs, const Themes::ThemesConfig& themes, bool accept)
        : _accept(accept) {
        // Built as the composition root builds them: the main sequence first.
        _levels.emplace(levels, settings);
        _packs.emplace(packs, themes);
    }

    // Plays one level (or declines one offer); returns what was played: "L<hash>" for a level of the
    // main sequence, "P<pack>:<hash>" for a pack level, "D<pack>" for a declined pack.
    std::string Turn() {
        LevelProvider& levels = *_levels;
        RewardedLevelProvider& packs = *_packs;
        if (!levels.IsBonusSlot()) {
            const std::string played = "L" + std::to_string(HashOf(levels.CurrentLevel()));
            Stats::Atomically([&] {
                Stats::Store().SetInt("CurrentStage", 0);
                levels.MoveNext();
            });
            return played;
        }
        const std::string pack = std::to_string(packs.Current()->HashCode());
        if (!RewardedLevelProvider::IsActive()) {
            if (!_accept) {
                Stats::Atomically([&] {
                    Stats::SetLevelsOffset(Stats::LevelsOffset() +
                                           static_cast<int32_t>(packs.Current()->Levels().size()));
                    packs.SkipRewarded();
                    RewardedLevelProvider::SetIsActive(false);
                    if (levels.IsBonusSlot())
                        levels.MoveNext();
                });
                return "D" + pack;
            }
            RewardedLevelProvider::SetIsActive(true);
        }
        const std::string played = "P" + pack + ":" + std::to_string(HashOf(packs.CurrentLevel()));
        Stats::Atomically([&] {
            Stats::Store().SetInt("CurrentStage", 0);
            if (packs.MoveNext())
                return;
            Stats::SetLevelsOffset(Stats::LevelsOffset() - 1);
            RewardedLevelProvider::SetIsActive(false);
            if (levels.IsBonusSlot())
                levels.MoveNext();
        });
        return played;
    }

    const LevelProvider& Levels() const { return *_levels; }

private:
    bool _accept;
    std::optional<LevelProvider> _levels;
    std::optional<RewardedLevelProvider> _packs;
};

// Every key either provider or the game modes keep, for comparing whole store states.
std::map<std::string, std::string> SequenceSnapshot(Engine::IKeyValueStore& store) {
    static const char* kInts[] = {
        "CurrentIndex",        "SpecialCurrentIndex", "LevelsPlayed",         "LevelsTillNextSpecial",
        "SpecialLevelsPlayed", "BossesCompleted",     "PaintBossesCompleted", "MergeBossesCompleted",
        "CurrentStage",        "RewardedIsActive",    "RewardedCurrentIndex", "RewardedCurrentLevelIndex",
        "Rewarded_LevelIndex", "RewardedCurrentPack", "RewardedLevelsPlayed", "RewardedPlayed",
        "LevelsOffset"};
    static const char* kTexts[] = {"ShuffleState",
                                   "MutatorState",
                                   "SpecialShuffleState",
                                   "SpecialMutatorState",
                                   "CompletedLevels",
                                   "SpecialLevelsCountGenerator",
                                   "RewardedShuffleState",
                                   "RewardedMutatorState",
                                   "RewardedPassShuffleState",
                                   "RewardedPassMutatorState",
                                   "CompletedRewards"};
    std::map<std::string, std::string> values;
    for (const char* key : kInts) {
        if (store.HasKey(key))
            values[key] = std::to_string(store.GetInt(key));
    }
    for (const char* key : kTexts) {
        if (store.HasKey(key))
            values[key] = store.GetString(key);
    }
    return values;
}

struct SweepCase {
    const char* name;
    bool accept;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelSequenceKillSweep : public LevelProviderTest, public testing::WithParamInterface<SweepCase> {
protected:
    // Shaped as the shipped sequence: the special levels' first pass ends in bonus slots, with a
    // special level between the last two, so its last turns are slots only.
    void ConfigureShippedShape() {
        Configure({1, 2, 3, 4, 5, 6, 7}, {101, 0, 102, 103, 0, 104, 0}, {1, 2});
        packs = Configs::RewardedConfig({MakePack(10, MakeLevels({11, 12}), neon),
                                         MakePack(20, MakeLevels({21, 22, 23}), forest),
                                         MakePack(30, MakeLevels({31}), classic)});
    }

    GameSequence Open() { return GameSequence(config, settings, packs, themes, GetParam().accept); }

    std::shared_ptr<Themes::Theme> classic = MakeTheme("Classic");
    std::shared_ptr<Themes::Theme> neon = MakeTheme("Neon");
    std::shared_ptr<Themes::Theme> forest = MakeTheme("Forest");
    Themes::ThemesConfig themes{classic, {classic, neon, forest}};
    Configs::RewardedConfig packs;
};

// Killed at any commit from the first start through the whole first pass of the special levels (its
// closing bonus slots included) and well into the next pass, the store holds the state after the
// commits before the kill, and the game reopened on it plays exactly what the uninterrupted game
// plays from there, and ends in the same counters and orders. A kill at a commit is also a clean quit
// after the commit before it.
TEST_P(LevelSequenceKillSweep, AKillAtAnyCommitOfTheFirstPassAndTheNextPlaysOnAsAnUninterruptedGame) {
    ConfigureShippedShape();
    const int turns = 60;
    std::vector<std::string> uninterrupted;
    std::vector<int> commitsAfter;                                     // commits made by the end of each turn
    std::map<int, std::map<std::string, std::string>> atTurnBoundary;  // by commits made
    std::map<std::string, std::string> end;
    int specialPasses = 0;
    {
        Engine::MemoryStore reference;
        TestSupport::FaultInjectingStore counting(reference, 0, TestSupport::FaultInjectingStore::Mode::Stop);
        Stats::ScopedStore countingBinding(counting);
        atTurnBoundary[0] = SequenceSnapshot(reference);
        GameSequence game = Open();
        atTurnBoundary[counting.Commits()] = SequenceSnapshot(reference);
        for (int i = 0; i < turns; ++i) {
            const int32_t specialIndexBefore = game.Levels().SpecialLevelSource().CurrentIndex();
            uninterrupted.push_back(game.Turn());
            specialPasses += game.Levels().SpecialLevelSource().CurrentIndex() < specialIndexBefore;
            commitsAfter.push_back(counting.Commits());
            atTurnBoundary[counting.Commits()] = SequenceSnapshot(reference);
        }
        end = SequenceSnapshot(reference);
    }
    // The run covers the first pass of the special levels and the start of the next, and the offers.
    ASSERT_GE(specialPasses, 1);
    const std::string answered = GetParam().accept ? "P" : "D";
    EXPECT_GE(std::count_if(uninterrupted.begin(), uninterrupted.end(),
                            [&](const std::string& turn) { return turn.starts_with(answered); }),
              3);

    const int commits = commitsAfter.back();
    for (int commit = 1; commit <= commits; ++commit) {
        SCOPED_TRACE("killed at commit " + std::to_string(commit) + " of " + std::to_string(commits));
        Engine::MemoryStore inner;
        TestSupport::FaultInjectingStore faulty(inner, commit, TestSupport::FaultInjectingStore::Mode::Stop);
        {
            Stats::ScopedStore faultyBinding(faulty);
            try {
                GameSequence game = Open();
                for (int i = 0; i < turns; ++i)
                    game.Turn();
                FAIL() << "the store never stopped";
            } catch (const TestSupport::FaultInjectingStore::Stopped&) {
            }
        }
        ASSERT_EQ(Tools::Utils::SavedStates(), 0u) << "a random scope was left open";
        if (auto boundary = atTurnBoundary.find(commit - 1); boundary != atTurnBoundary.end()) {
            ASSERT_EQ(SequenceSnapshot(inner), boundary->second);
        }

        Stats::ScopedStore innerBinding(inner);
        GameSequence reopened = Open();
        // The turn under way when the process died is played again from its start.
        const size_t done = static_cast<size_t>(
            std::count_if(commitsAfter.begin(), commitsAfter.end(), [&](int c) { return c <= commit - 1; }));
        std::vector<std::string> rest;
        for (size_t i = done; i < uninterrupted.size(); ++i)
            rest.push_back(reopened.Turn());
        ASSERT_EQ(rest, std::vector<std::string>(uninterrupted.begin() + static_cast<std::ptrdiff_t>(done),
                                                 uninterrupted.end()));
        // The positions count in the lists a start rebuilds (a first pass only of what is left), so
        // they are compared through what is played, not as stored numbers.
        std::map<std::string, std::string> resumed = SequenceSnapshot(inner), continuous = end;
        for (const char* key :
             {"CurrentIndex", "SpecialCurrentIndex", "RewardedCurrentIndex", "Rewarded_LevelIndex"}) {
            resumed.erase(key);
            continuous.erase(key);
        }
        ASSERT_EQ(resumed, continuous);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LevelSequenceKillSweep,
                         testing::Values(SweepCase{"Accept", true}, SweepCase{"Decline", false}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// Stopping the game before every turn, deep into the replay passes of both sources, plays the very
// sequence of an uninterrupted run: a replay pass rebuilt at start-up is the one the stored position
// counts in, so the level that was on screen (and the stage stored for it) is the one that resumes.
TEST_F(LevelProviderTest, ARestartBeforeEveryTurnOfTheReplayPassesPlaysTheSameSequence) {
    Configure({1, 2, 3, 4}, {101, 0, 102, 103}, {1, 2});
    const int turns = 40;  // several passes of each source
    std::vector<int32_t> uninterrupted;
    {
        Engine::MemoryStore reference;
        Stats::ScopedStore referenceBinding(reference);
        LevelProvider provider(config, settings);
        uninterrupted = Play(provider, turns);
    }
    std::vector<int32_t> restarted;
    for (int i = 0; i < turns; ++i) {
        LevelProvider provider(config, settings);
        const std::map<std::string, std::string> before = Snapshot(store);
        const int32_t current = HashOf(provider.CurrentLevel());
        LevelProvider again(config, settings);
        EXPECT_EQ(HashOf(again.CurrentLevel()), current) << "turn " << i;
        EXPECT_EQ(Snapshot(store), before) << "a start-up moved the stored sequence on, turn " << i;
        const std::vector<int32_t> played = Play(provider, 1);
        restarted.insert(restarted.end(), played.begin(), played.end());
    }
    EXPECT_EQ(restarted, uninterrupted);
    // Both sources went through replay passes, which differ from the first ones.
    EXPECT_GE(std::count(uninterrupted.begin(), uninterrupted.end(), 101), 3);
    EXPECT_GE(std::count(uninterrupted.begin(), uninterrupted.end(), 1), 3);
}

}  // namespace
