// The analytics rows of builds without SQLite: kept in a key-value store, bounded, oldest dropped first.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/LocalStorageStore.h"
#include "engine/store/MemoryBrowserStorage.h"
#include "engine/store/MemoryStore.h"

#include "game/services/StoreAnalyticsSink.h"

#include "support/FaultInjectingStore.h"

namespace {

using Services::AnalyticsError;
using Services::AnalyticsRow;
using Services::StoreAnalyticsSink;

// The number goes into the time, so Numbered(4) can be recognised later as "t4".
AnalyticsRow Numbered(int n) {
    return AnalyticsRow{"t" + std::to_string(n), "levelStarted", "DefaultLevel", n, std::nullopt, 0, "", ""};
}

// Reduces rows to their times, which is enough to check which rows are left and in what order.
std::vector<std::string> Times(const std::vector<AnalyticsRow>& rows) {
    std::vector<std::string> times;
    for (const AnalyticsRow& row : rows)
        times.push_back(row.time);
    return times;
}

TEST(StoreAnalyticsSinkTest, RowsKeepEveryMemberInOrderAcrossAReload) {
    // The first row holds a real 0 where the second has no number at all, so a sink that mixed up
    // zero and absent would fail. The text outside ASCII has to survive the trip as well.
    const AnalyticsRow full{"t1", "levelStarted", "BonusLevel", 12, 3, 0, "关卡 Lock Pack / Level_Lock", "p"};
    const AnalyticsRow sparse{"t2", "adShown", "", std::nullopt, std::nullopt, std::nullopt, "", ""};
    Engine::MemoryBrowserStorage storage;
    {
        // Store and sink end with this block, so the rows read below can only come from the
        // browser storage. The second store must use the same prefix to find them.
        Engine::LocalStorageStore store(storage, "mergeway/analytics");
        StoreAnalyticsSink sink(store);
        sink.Append(full);
        sink.Append(sparse);
    }
    Engine::LocalStorageStore reloaded(storage, "mergeway/analytics");
    const std::vector<AnalyticsRow> rows = StoreAnalyticsSink(reloaded).ReadAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], full);
    EXPECT_EQ(rows[1], sparse);
}

TEST(StoreAnalyticsSinkTest, ACapacityDropsTheOldestRowsAndCountsThem) {
    Engine::MemoryStore store;
    {
        StoreAnalyticsSink sink(store, 3);
        // Five rows into a capacity of 3: t4 pushes out t1 and t5 pushes out t2, which leaves
        // three rows and a count of 2.
        for (int n = 1; n <= 5; ++n)
            sink.Append(Numbered(n));
        EXPECT_EQ(Times(sink.ReadAll()), (std::vector<std::string>{"t3", "t4", "t5"}));
        EXPECT_EQ(sink.DroppedRows(), 2);
    }
    // The dropped rows leave the store, so it stays bounded; a later sink goes on where this one was.
    EXPECT_FALSE(store.HasKey("Row.0"));
    // Row keys count from 0, so Row.0 and Row.1 were t1 and t2.
    EXPECT_FALSE(store.HasKey("Row.1"));
    StoreAnalyticsSink later(store, 3);
    later.Append(Numbered(6));
    EXPECT_EQ(Times(later.ReadAll()), (std::vector<std::string>{"t4", "t5", "t6"}));
    // The two rows dropped by the first sink plus t3, dropped for t6: the count is carried on from
    // the store and does not start again with each sink.
    EXPECT_EQ(later.DroppedRows(), 3);

    // A smaller capacity than the rows kept drops down to it at the next row.
    StoreAnalyticsSink smaller(store, 1);
    smaller.Append(Numbered(7));
    EXPECT_EQ(Times(smaller.ReadAll()), std::vector<std::string>{"t7"});
    // Makes room for t7 by dropping t4, t5 and t6 at once, which takes the count from 3 to 6.
    EXPECT_EQ(smaller.DroppedRows(), 6);
    EXPECT_THROW(StoreAnalyticsSink(store, 0), std::invalid_argument);
}

TEST(StoreAnalyticsSinkTest, ARowTheStoreRefusesIsAnErrorAndNothingOfItIsKept) {
    Engine::MemoryStore inner;
    // The fault falls on the third Append: the two rows before it and the one after it go through.
    TestSupport::FaultInjectingStore failing(inner, 3, TestSupport::FaultInjectingStore::Mode::Fail);
    StoreAnalyticsSink sink(failing, 2);
    sink.Append(Numbered(1));
    sink.Append(Numbered(2));
    EXPECT_THROW(sink.Append(Numbered(3)), AnalyticsError);
    // The sink is full at two rows, so t3 would have pushed out t1. That t1 is still there, with
    // nothing counted as dropped, means an old row may go only once the new one is stored.
    EXPECT_EQ(Times(sink.ReadAll()), (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(sink.DroppedRows(), 0);
    sink.Append(Numbered(4));
    EXPECT_EQ(Times(sink.ReadAll()), (std::vector<std::string>{"t2", "t4"}));

    // A full browser storage, likewise.
    Engine::MemoryBrowserStorage storage;
    Engine::LocalStorageStore store(storage, "mergeway/analytics");
    StoreAnalyticsSink browser(store);
    browser.Append(Numbered(1));
    // Sets the quota to what is already used, so the next row has no room at all.
    storage.SetQuota(storage.Used());
    try {
        browser.Append(Numbered(2));
        ADD_FAILURE() << "a row over the quota was reported as kept";
    } catch (const AnalyticsError& error) {
        EXPECT_NE(std::string(error.what()).find("full"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Times(browser.ReadAll()), std::vector<std::string>{"t1"});
}

TEST(StoreAnalyticsSinkTest, TextThatIsNotUtf8IsKeptReadableAndABrokenRowIsNamed) {
    Engine::MemoryStore store;
    StoreAnalyticsSink sink(store);
    AnalyticsRow row = Numbered(1);
    // The bytes 0xff and 0xfe never occur in UTF-8, and the JSON library by default throws when
    // asked to write them, so the sink has to deal with them first.
    row.info = "Level_\xff\xfe";
    sink.Append(row);
    ASSERT_EQ(sink.ReadAll().size(), 1u);
    // Only the readable start is checked; what takes the place of the bad bytes is left open.
    EXPECT_EQ(sink.ReadAll()[0].info.rfind("Level_", 0), 0u);

    // Overwrites the stored row with one that has a time but no event. The error must name both
    // the key and the missing member.
    store.SetString("Row.0", "{\"time\":\"t\"}");
    try {
        sink.ReadAll();
        ADD_FAILURE() << "a row without its event was read";
    } catch (const AnalyticsError& error) {
        EXPECT_NE(std::string(error.what()).find("Row.0"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("event"), std::string::npos) << error.what();
    }
}

}  // namespace
