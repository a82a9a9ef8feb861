// What the browser store adds to the shared behaviour: one setItem per commit, the quota reported as
// an error with nothing lost, damaged items copied aside, and newer items left alone.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/LocalStorageStore.h"
#include "engine/store/MemoryBrowserStorage.h"
#include "engine/store/StoreError.h"

#include "support/LogCapture.h"

namespace {

using Engine::LocalStorageStore;
using Engine::Log;
using Engine::LogLevel;
using Engine::MemoryBrowserStorage;
using Engine::StorageQuotaExceeded;
using Engine::StoreError;

// Runs LocalStorageStore on an in-memory browser storage and checks both ends: what the store
// reads back, and the raw items it leaves behind. Tests that need damage or a newer format write
// the item under kName directly, then open or use a store and look for copies named kName plus
// ".corrupt-". The storage is declared ahead of its stores because it has to outlive them and is
// all that they share. Quotas are set relative to what is already used, so that one chosen write
// no longer fits.
constexpr const char* kName = "mergeway/progress";

// Counts what reaches the storage below.
class CountingStorage final : public Engine::IBrowserStorage {
public:
    explicit CountingStorage(Engine::IBrowserStorage& inner) : _inner(inner) {}
    std::optional<std::string> GetItem(std::string_view key) override { return _inner.GetItem(key); }
    void SetItem(std::string_view key, std::string_view value) override {
        // Counted before forwarding, so a call that the inner storage rejects by throwing still
        // counts.
        ++sets;
        _inner.SetItem(key, value);
    }
    int sets = 0;

private:
    Engine::IBrowserStorage& _inner;
};

// Lists the copies made of damaged items. Searching backwards from position 0 can only match at
// the start, so this is a prefix test on the key.
std::vector<std::string> AsideItems(MemoryBrowserStorage& storage) {
    std::vector<std::string> names;
    for (const auto& [key, value] : storage.Items())
        if (key.rfind(std::string(kName) + ".corrupt-", 0) == 0)
            names.push_back(key);
    return names;
}

TEST(LocalStorageStoreTest, ValuesSurviveAReloadAndStoresOnOneItemSeeEachOthersWrites) {
    MemoryBrowserStorage storage;
    {
        // The inner scope ends this store, so what is read below can only have come from the
        // storage.
        LocalStorageStore store(storage, kName);
        store.SetInt("LevelsPlayed", 42);
        store.SetString("ShuffleState", "{\"s0\":1,\"s1\":2,\"s2\":3,\"s3\":4}");
        store.SetInt("Temporary", 1);
        store.DeleteKey("Temporary");
    }
    LocalStorageStore first(storage, kName);
    EXPECT_EQ(first.GetInt("LevelsPlayed"), 42);
    EXPECT_EQ(first.GetString("ShuffleState"), "{\"s0\":1,\"s1\":2,\"s2\":3,\"s3\":4}");
    EXPECT_FALSE(first.HasKey("Temporary"));

    // Each reader looks before the other writes, so a cached answer would show up as stale, and a
    // write made from a stale copy would undo the other's.
    LocalStorageStore second(storage, kName);
    // Round 1 finds no CurrentIndex and gets the default -1; round 2 must see the 1 that the other
    // store wrote in round 1.
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(second.GetInt("CurrentIndex", -1), round == 1 ? -1 : round - 1);
        first.SetInt("CurrentIndex", round);
        EXPECT_EQ(second.GetInt("CurrentIndex", -1), round);
        second.SetInt("CurrentStage", round);
        EXPECT_EQ(first.GetInt("CurrentStage", -1), round);
    }
    // This key was written by the store that is already gone, so the delete has to act on the
    // shared item.
    second.DeleteKey("LevelsPlayed");
    EXPECT_FALSE(first.HasKey("LevelsPlayed"));
    EXPECT_EQ(first.GetInt("CurrentIndex"), 3);
    // Another item of the same storage is another store.
    EXPECT_FALSE(LocalStorageStore(storage, "mergeway/other").HasKey("CurrentIndex"));
    // None of the reopenings above may have taken a good item for a damaged one.
    EXPECT_TRUE(AsideItems(storage).empty());
}

TEST(LocalStorageStoreTest, EveryCommitIsOneSetItemAndReadsOrNoOpsWriteNothing) {
    MemoryBrowserStorage memory;
    // The counter sits between store and memory, so sets grows only through the store's own calls.
    CountingStorage storage(memory);
    LocalStorageStore store(storage, kName);
    store.SetInt("a", 1);
    EXPECT_EQ(storage.sets, 1);
    // Two writes, a nested transaction and a delete end in a single SetItem: the count is 1
    // throughout the body and 2 after it.
    store.Atomically([&] {
        store.SetInt("CurrentIndex", 5);
        store.Atomically([&] { store.SetString("Theme", "Gold"); });
        store.DeleteKey("a");
        EXPECT_EQ(storage.sets, 1) << "nothing is stored before the outermost call returns";
    });
    EXPECT_EQ(storage.sets, 2);
    // Deleting a key that is not there must not store the item again, so the count is still 2
    // after this and the reads.
    store.DeleteKey("absent");
    EXPECT_EQ(store.GetInt("CurrentIndex"), 5);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(storage.sets, 2);
}

TEST(LocalStorageStoreTest, AFullStorageIsAnErrorAndKeepsEveryValue) {
    MemoryBrowserStorage storage;
    LocalStorageStore store(storage, kName);
    store.SetInt("CurrentIndex", 4);
    store.SetString("Theme", "Sunrise");
    const std::string before = *storage.GetItem(kName);
    // Leaves 64 units of room: too little for the 1000-character value, enough to replace one
    // digit of CurrentIndex.
    storage.SetQuota(storage.Used() + 64);

    EXPECT_THROW(store.SetString("Big", std::string(1000, 'x')), StorageQuotaExceeded);
    try {
        // The first write would fit by itself. The commit fails as a whole, so CurrentIndex must
        // still be 4 afterwards, not 5.
        store.Atomically([&] {
            store.SetInt("CurrentIndex", 5);
            store.SetString("Big", std::string(1000, 'x'));
        });
        // Reached only if no exception came. A try block is used here instead of EXPECT_THROW so
        // that the message can be inspected.
        ADD_FAILURE() << "a commit over the quota returned";
    } catch (const StorageQuotaExceeded& error) {
        EXPECT_NE(std::string(error.what()).find(kName), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("full"), std::string::npos) << error.what();
    }
    // Checks the raw item first, then the store that failed, then a newly opened one, so neither
    // the storage nor the store's own view may have changed.
    EXPECT_EQ(*storage.GetItem(kName), before);
    EXPECT_EQ(store.GetInt("CurrentIndex"), 4);
    EXPECT_FALSE(store.HasKey("Big"));
    EXPECT_EQ(LocalStorageStore(storage, kName).GetInt("CurrentIndex"), 4);

    // What fits still goes in, and room made is room to use.
    store.SetInt("CurrentIndex", 6);
    EXPECT_EQ(store.GetInt("CurrentIndex"), 6);
    storage.SetQuota(MemoryBrowserStorage::DefaultQuota);
    store.SetString("Big", std::string(1000, 'x'));
    EXPECT_EQ(store.GetString("Big").size(), 1000u);
}

// One way an item can be damaged: name labels the test, item is the raw text placed under kName.
struct DamageCase {
    const char* name;
    std::string item;
};

// GoogleTest finds this overload by argument type and prints the short name for a failed case.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class LocalStorageStoreDamageTest : public testing::TestWithParam<DamageCase> {};

// A sound item with two keys, to cut and bend.
std::string SoundItem() {
    // Built by a real store, so the cut cases below follow whatever layout the store writes.
    MemoryBrowserStorage storage;
    LocalStorageStore store(storage, kName);
    store.Atomically([&] {
        store.SetInt("CurrentIndex", 12);
        store.SetString("ShuffleState", "{\"s0\":1}");
    });
    return *storage.GetItem(kName);
}

TEST_P(LocalStorageStoreDamageTest, DamagedItemIsCopiedAsideIntactAndTheStoreStartsFresh) {
    MemoryBrowserStorage storage;
    // Bypasses the store, so no check runs until the store is opened on the item.
    storage.Items()[kName] = GetParam().item;
    TestSupport::LogCapture log(LogLevel::Warning);
    std::string aside;
    {
        LocalStorageStore store(storage, kName);
        aside = store.MovedAsideName();
        // Some cut items still hold part of the old data; none of it may be salvaged into the
        // fresh store.
        EXPECT_FALSE(store.HasKey("CurrentIndex"));
        EXPECT_EQ(store.GetInt("CurrentStage", 3), 3);
        store.SetInt("CurrentStage", 1);
    }
    // Exactly one copy may exist, and it must be the one the store reported.
    ASSERT_EQ(AsideItems(storage), std::vector<std::string>{aside});
    EXPECT_EQ(storage.Items()[aside], GetParam().item) << "the copy differs from the damaged item";
    // Stops the test here if the count is wrong, since lines[0] is read next.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(kName), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];

    // The write above replaced the damaged item with a good one, so a second opening reports no
    // move and adds no copy.
    LocalStorageStore reopened(storage, kName);
    EXPECT_EQ(reopened.GetInt("CurrentStage"), 1);
    EXPECT_TRUE(reopened.MovedAsideName().empty());
    EXPECT_EQ(AsideItems(storage).size(), 1u);
}

// Entries read as kind, key length, key, value length, value: "i12:CurrentIndex3:1x2" has a
// 12-character key and the 3-character value "1x2", which is no integer. "s1:a900:short" promises
// 900 characters where only a few follow.
INSTANTIATE_TEST_SUITE_P(
    Items, LocalStorageStoreDamageTest,
    testing::Values(DamageCase{"NotAStore", "{\"CurrentIndex\":12}"}, DamageCase{"Empty", ""},
                    DamageCase{"CutInHalf", SoundItem().substr(0, SoundItem().size() / 2)},
                    DamageCase{"CutBeforeTheLastNewline", SoundItem().substr(0, SoundItem().size() - 1)},
                    DamageCase{"BrokenInteger", "mergeway-store 1\ni12:CurrentIndex3:1x2\n"},
                    DamageCase{"IntegerOutOfRange", "mergeway-store 1\ni1:a20:99999999999999999999\n"},
                    DamageCase{"UnknownKind", "mergeway-store 1\nf1:a3:1.5\n"},
                    DamageCase{"KeyTwice", "mergeway-store 1\ni1:a1:1\ni1:a1:2\n"},
                    DamageCase{"LengthPastTheEnd", "mergeway-store 1\ns1:a900:short\n"},
                    DamageCase{"VersionZero", "mergeway-store 0\n"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(LocalStorageStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    MemoryBrowserStorage storage;
    TestSupport::LogCapture log(LogLevel::Warning);
    std::vector<std::string> names;
    for (int round = 0; round < 3; ++round) {
        storage.Items()[kName] = "garbage " + std::to_string(round);
        // The temporary store is gone at the end of the statement, so the next round damages an
        // item that no store has open.
        names.push_back(LocalStorageStore(storage, kName).MovedAsideName());
    }
    ASSERT_EQ(AsideItems(storage).size(), 3u);
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(storage.Items()[names[round]], "garbage " + std::to_string(round));
}

TEST(LocalStorageStoreTest, DamageFoundLaterIsCopiedAsideToo) {
    MemoryBrowserStorage storage;
    LocalStorageStore store(storage, kName);
    store.SetInt("CurrentIndex", 3);
    // Changes the item under an open store, which has already accepted the good one.
    storage.Items()[kName] = "overwritten by hand";
    TestSupport::LogCapture log(LogLevel::Warning);
    // The read alone must notice the damage and fall back to the default, without the store being
    // reopened.
    EXPECT_EQ(store.GetInt("CurrentIndex", -1), -1);
    store.SetInt("CurrentIndex", 4);
    EXPECT_EQ(store.GetInt("CurrentIndex"), 4);
    ASSERT_EQ(AsideItems(storage).size(), 1u);
    EXPECT_EQ(storage.Items()[store.MovedAsideName()], "overwritten by hand");
    // The write and read after the discovery work on a fresh item and log nothing more.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(LocalStorageStoreTest, DamagedItemThatCannotBeCopiedIsRefusedAndLeftAsItWas) {
    MemoryBrowserStorage storage;
    const std::string damaged(500, '#');
    storage.Items()[kName] = damaged;
    // Room for 100 more cannot hold a copy of the 500-character item, so moving it aside must
    // fail.
    storage.SetQuota(storage.Used() + 100);
    EXPECT_THROW(LocalStorageStore(storage, kName), StoreError);
    EXPECT_EQ(storage.Items()[kName], damaged);
    EXPECT_TRUE(AsideItems(storage).empty());
}

TEST(LocalStorageStoreTest, ItemOfANewerFormatIsRefusedAndLeftUntouched) {
    MemoryBrowserStorage storage;
    // The header says version 2, while the well-formed items above carry version 1.
    const std::string newer = "mergeway-store 2\nsomething this build cannot read\n";
    storage.Items()[kName] = newer;
    try {
        LocalStorageStore store(storage, kName);
        ADD_FAILURE() << "a newer item was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }
    // Refusing is not the same as finding damage: the item stays under its own name and no copy is
    // made.
    EXPECT_EQ(storage.Items()[kName], newer);
    EXPECT_TRUE(AsideItems(storage).empty());
}

}  // namespace
