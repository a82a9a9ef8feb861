// The behaviour every key-value store shares, run over each backend.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/LocalStorageStore.h"
#include "engine/store/MemoryBrowserStorage.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreError.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/BrowserLocalStorage.h"
#else
#include "engine/store/SqliteStore.h"
#include "engine/store/TempDirectory.h"
#endif

#include "support/FaultInjectingStore.h"

using Engine::IKeyValueStore;
using Engine::Log;
using Engine::LogLevel;
using TestSupport::FaultInjectingStore;

namespace {

// The tests ask two things of a backend type: that it can be default constructed, and that Open
// returns a store. This one has no state, so each call gives an empty store.
struct MemoryBackend {
    std::unique_ptr<IKeyValueStore> Open() { return std::make_unique<Engine::MemoryStore>(); }
};

// The browser store's logic over storage in memory, with the quota a browser grants.
struct LocalStorageBackend {
    // Held here rather than inside Open, so that the storage lives on as long as the backend,
    // beyond the call that builds the store on it.
    Engine::MemoryBrowserStorage storage;
    std::unique_ptr<IKeyValueStore> Open() {
        return std::make_unique<Engine::LocalStorageStore>(storage, "mergeway/progress");
    }
};

#ifdef __EMSCRIPTEN__
// The same store over the page's localStorage (under Node, the stand-in the test run installs); each
// backend has an item of its own, as the storage is shared by the whole run.
struct BrowserLocalStorageBackend {
    // One counter for all instances. Each new backend takes the next number, giving names such as
    // "mergeway-test/0" and then "mergeway-test/1", so no test starts with entries another one
    // left.
    static inline int opened = 0;
    Engine::BrowserLocalStorage storage;
    std::string name = "mergeway-test/" + std::to_string(opened++);
    std::unique_ptr<IKeyValueStore> Open() {
        return std::make_unique<Engine::LocalStorageStore>(storage, name);
    }
};
using Backends = testing::Types<MemoryBackend, LocalStorageBackend, BrowserLocalStorageBackend>;
#else
struct SqliteBackend {
    // Each backend has a directory of its own, so the database file is new for each test and lasts
    // as long as the backend.
    TempDirectory directory;
    std::unique_ptr<IKeyValueStore> Open() {
        return std::make_unique<Engine::SqliteStore>(directory.Path() / "progress.db");
    }
};
using Backends = testing::Types<MemoryBackend, SqliteBackend, LocalStorageBackend>;
#endif

template <typename BackendType>
class KeyValueStoreContract : public testing::Test {
protected:
    using Backend = BackendType;
    // Must come before the store: it is built first, as the store is opened from it, and destroyed
    // last, so the store is closed before its storage or directory goes away.
    Backend _backend;
    std::unique_ptr<IKeyValueStore> _store = _backend.Open();
};

// Runs each test below once per type in the list. The list depends on the platform, since the
// browser build has no SQLite backend and the native one has no page storage.
TYPED_TEST_SUITE(KeyValueStoreContract, Backends);

TYPED_TEST(KeyValueStoreContract, AbsentKeysReadAsTheirDefaults) {
    // The base class depends on a template parameter, so its members have to be reached through
    // this.
    IKeyValueStore& store = *this->_store;
    EXPECT_FALSE(store.HasKey("LevelsPlayed"));
    EXPECT_EQ(store.GetInt("LevelsPlayed"), 0);
    EXPECT_EQ(store.GetInt("LevelsPlayed", -17), -17);
    EXPECT_EQ(store.GetString("ShuffleState"), "");
    // A default is handed back to the caller as it stands. Asking for it does not store it, as the
    // repeated reads of LevelsPlayed further down show.
    EXPECT_EQ(store.GetString("ShuffleState", "{\"s0\":1}"), "{\"s0\":1}");
    EXPECT_NO_THROW(store.DeleteKey("LevelsPlayed"));
    EXPECT_FALSE(store.HasKey("LevelsPlayed")) << "deleting an absent key leaves the store as it was";
    EXPECT_EQ(store.GetInt("LevelsPlayed", -17), -17);
}

TYPED_TEST(KeyValueStoreContract, IntegersRoundTripOverTheFullRange) {
    IKeyValueStore& store = *this->_store;
    // The value 1 << 40 would be cut off in 32 bits, and the largest 64-bit integer would be
    // rounded if it passed through a double, which is exact only up to 2^53.
    const std::vector<int64_t> values = {
        0, 1, -1, 1LL << 40, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    // All values are written before any is read, so keys that ran into each other would show.
    for (size_t i = 0; i < values.size(); ++i)
        store.SetInt("int" + std::to_string(i), values[i]);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(store.HasKey("int" + std::to_string(i)));
        // The default 99 is not among the values, so a lost entry cannot pass as a stored one.
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 99), values[i]) << "value " << values[i];
    }
}

TYPED_TEST(KeyValueStoreContract, TextsAndKeysRoundTripByteForByte) {
    IKeyValueStore& store = *this->_store;
    // Covers quotes and SQL syntax, multi-byte UTF-8, control characters and a long text. The text
    // with a NUL is given its length of 10, as it would otherwise end after "nul".
    const std::vector<std::string> texts = {
        "plain",
        "it's \"quoted\"; DROP TABLE entries; --",
        "关卡 ñ ✓ 🎲",
        std::string("nul\0inside", 10),
        "line\nbreak\ttab",
        std::string(100000, 'x'),
        "{\"s0\":-84652898,\"s1\":1108502381,\"s2\":626203079,\"s3\":1209481446}",
    };
    // The texts serve as keys too, so keys face the same quoting and encoding cases as values.
    for (size_t i = 0; i < texts.size(); ++i) {
        store.SetString("text" + std::to_string(i), texts[i]);
        // The stored number is the text's index, so two keys cut short or mangled to the same form
        // would return the wrong one.
        store.SetInt(texts[i], static_cast<int64_t>(i));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store.GetString("text" + std::to_string(i), "default"), texts[i]) << "text " << i;
        EXPECT_EQ(store.GetInt(texts[i], -1), static_cast<int64_t>(i)) << "key " << i;
    }
}

TYPED_TEST(KeyValueStoreContract, EmptyTextIsAValueNotAnAbsence) {
    IKeyValueStore& store = *this->_store;
    // A default-constructed view has no data pointer at all; it must still store "".
    store.SetString("fromLiteral", "");
    store.SetString("fromNullView", std::string_view{});
    // Writes under the empty key by way of a null view; the checks below read it back through an
    // ordinary empty literal, so both must name the same entry.
    store.SetInt(std::string_view{}, 5);
    for (std::string_view key : {"fromLiteral", "fromNullView"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // The default is not empty, so an empty result can come only from a stored value.
        EXPECT_EQ(store.GetString(key, "default"), "") << key;
    }
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetInt("", 0), 5);
}

TYPED_TEST(KeyValueStoreContract, WritingReplacesTheValueAndItsKind) {
    IKeyValueStore& store = *this->_store;
    store.SetInt("CurrentStage", 1);
    store.SetInt("CurrentStage", 2);
    EXPECT_EQ(store.GetInt("CurrentStage"), 2);
    // A key holds one value of one kind. Writing text drops the integer, so the integer read two
    // lines down falls back to its default of 9; the second half repeats this the other way round.
    store.SetString("CurrentStage", "two");
    EXPECT_EQ(store.GetString("CurrentStage"), "two");
    EXPECT_EQ(store.GetInt("CurrentStage", 9), 9);
    store.SetInt("CurrentStage", 3);
    EXPECT_EQ(store.GetInt("CurrentStage"), 3);
    EXPECT_EQ(store.GetString("CurrentStage", "none"), "none");
}

TYPED_TEST(KeyValueStoreContract, ReadingTheOtherKindReturnsTheDefaultAndWarnsOncePerKey) {
    IKeyValueStore& store = *this->_store;
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so the previous sink has to be put back before the test
    // ends. Other log levels are ignored, to keep the count exact.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning)
            warnings.emplace_back(message);
    });
    store.SetString("Digits", "12");
    store.SetInt("Number", 7);
    // A text of digits is not an integer: no parsing behind the caller's back.
    EXPECT_EQ(store.GetInt("Digits", 5), 5);
    // The same mismatch a second time, with another default: the caller gets the new default, but
    // no further warning is logged.
    EXPECT_EQ(store.GetInt("Digits", 6), 6);
    EXPECT_EQ(store.GetString("Number", "d"), "d");
    EXPECT_EQ(store.GetString("Number", "e"), "e");
    Log::SetSink(previous);

    // HasKey answers for a value of either kind, and the mismatched reads have not removed
    // anything.
    EXPECT_TRUE(store.HasKey("Digits"));
    EXPECT_TRUE(store.HasKey("Number"));
    // Four mismatched reads over two keys give two warnings, in the order in which the keys were
    // first misread.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Digits"), std::string::npos);
    EXPECT_NE(warnings[1].find("Number"), std::string::npos);
}

TYPED_TEST(KeyValueStoreContract, DeleteRemovesOnlyThatKey) {
    IKeyValueStore& store = *this->_store;
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetString("b"), "two");
    store.DeleteKey("b");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("b", "gone"), "gone");
    // Deleting leaves no mark behind: the key can be written again like a new one.
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
}

// A type of its own, so that a check for it is not met by an error the store itself raises.
struct Thrown : std::runtime_error {
    Thrown() : std::runtime_error("thrown") {}
};

// The keys a level end writes, in a store that already holds progress.
void WriteProgress(IKeyValueStore& store, int64_t index) {
    // Between them these calls overwrite integers, write a text and delete a key, so undoing them
    // has to restore old values, remove new keys and bring deleted ones back.
    store.SetInt("CurrentIndex", index);
    store.SetInt("CurrentStage", 0);
    store.SetString("Theme", "theme" + std::to_string(index));
    store.DeleteKey("Pending");
}

TYPED_TEST(KeyValueStoreContract, AtomicallyKeepsAllWritesOrNone) {
    IKeyValueStore& store = *this->_store;
    store.SetInt("CurrentIndex", 4);
    store.SetInt("CurrentStage", 2);
    store.SetInt("Pending", 1);

    // The callback throws after all its writes. Atomically must undo them and then let the same
    // exception through to the caller.
    EXPECT_THROW(store.Atomically([&] {
        WriteProgress(store, 5);
        // Reads inside see what is pending.
        EXPECT_EQ(store.GetInt("CurrentIndex"), 5);
        EXPECT_FALSE(store.HasKey("Pending"));
        throw Thrown();
    }),
                 Thrown);
    // Back to the state before the call: the old index 4 and stage 2, no Theme, and Pending
    // present again.
    EXPECT_EQ(store.GetInt("CurrentIndex"), 4);
    EXPECT_EQ(store.GetInt("CurrentStage"), 2);
    EXPECT_FALSE(store.HasKey("Theme"));
    EXPECT_TRUE(store.HasKey("Pending"));

    // The same writes without a throw are all kept once the callback returns.
    store.Atomically([&] { WriteProgress(store, 5); });
    EXPECT_EQ(store.GetInt("CurrentIndex"), 5);
    EXPECT_EQ(store.GetInt("CurrentStage"), 0);
    EXPECT_EQ(store.GetString("Theme"), "theme5");
    EXPECT_FALSE(store.HasKey("Pending"));
}

TYPED_TEST(KeyValueStoreContract, NestedAtomicallyJoinsTheOuterCall) {
    IKeyValueStore& store = *this->_store;
    store.SetInt("a", 1);
    // An inner throw caught inside the outer call undoes only the inner writes.
    store.Atomically([&] {
        store.SetInt("a", 2);
        // The inner failure goes back to where the inner call began, so "a" returns to the outer
        // call's pending 2 and not to the stored 1.
        EXPECT_THROW(store.Atomically([&] {
            store.SetInt("a", 3);
            store.SetInt("b", 3);
            throw Thrown();
        }),
                     Thrown);
        EXPECT_EQ(store.GetInt("a"), 2);
        // After one inner call has failed, the outer call can still start another, and that one is
        // kept.
        store.Atomically([&] { store.SetInt("c", 4); });
    });
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 4);

    // An outer throw undoes the inner calls that returned.
    EXPECT_THROW(store.Atomically([&] {
        store.Atomically([&] { store.SetInt("a", 5); });
        // Two levels down and returned without error, yet not final: the inner writes become
        // permanent only when the outermost call succeeds.
        store.Atomically([&] { store.Atomically([&] { store.DeleteKey("c"); }); });
        throw Thrown();
    }),
                 Thrown);
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_EQ(store.GetInt("c"), 4);
}

// Every prefix of a run of commits that stops between two of them leaves whole events behind.
TYPED_TEST(KeyValueStoreContract, StoppingAtAnyCommitKeepsWholeEvents) {
    constexpr int kEvents = 4;
    // Runs from 1 to 5. The last value lies beyond the four events, so it covers the run where
    // nothing stops.
    for (int stopAt = 1; stopAt <= kEvents + 1; ++stopAt) {
        // A new backend each round, so that no progress carries over. The store is declared after
        // it and is therefore destroyed before it.
        typename TestFixture::Backend fresh;
        std::unique_ptr<IKeyValueStore> inner = fresh.Open();
        // Wraps the real store and stops at the commit numbered stopAt. The checks below read
        // through the inner store, since the wrapper refuses even reads once it has stopped.
        FaultInjectingStore store(*inner, stopAt, FaultInjectingStore::Mode::Stop);
        try {
            for (int64_t index = 1; index <= kEvents; ++index)
                store.Atomically([&] { WriteProgress(store, index); });
        } catch (const FaultInjectingStore::Stopped&) {
        }
        // The commit that stops is lost and those before it are kept: stopping at 3 keeps 2
        // events, and the value 5 is capped at all 4.
        const int64_t kept = std::min(stopAt - 1, kEvents);
        EXPECT_EQ(store.Commits(), kept);
        EXPECT_EQ(store.HasStopped(), stopAt <= kEvents);
        if (store.HasStopped()) {
            EXPECT_THROW(store.GetInt("CurrentIndex"), FaultInjectingStore::Stopped);
        }
        // Index and theme are written in the same event, so both must name the same number. A
        // mismatch would mean that half an event had been stored.
        EXPECT_EQ(inner->GetInt("CurrentIndex"), kept) << "stopped at commit " << stopAt;
        EXPECT_EQ(inner->GetString("Theme"), kept > 0 ? "theme" + std::to_string(kept) : "")
            << "stopped at commit " << stopAt;
    }
}

TYPED_TEST(KeyValueStoreContract, AFailedCommitKeepsNothingAndLaterCommitsWork) {
    IKeyValueStore& inner = *this->_store;
    // In this mode the second commit fails with an error, and the store stays usable afterwards.
    FaultInjectingStore store(inner, 2, FaultInjectingStore::Mode::Fail);
    // A single write outside Atomically counts as a commit of its own. This is the first, which
    // makes the next call the one that fails.
    store.SetInt("CurrentIndex", 1);
    EXPECT_THROW(store.Atomically([&] { WriteProgress(store, 2); }), Engine::StoreError);
    EXPECT_EQ(inner.GetInt("CurrentIndex"), 1);
    EXPECT_FALSE(inner.HasKey("Theme"));
    store.Atomically([&] { WriteProgress(store, 3); });
    EXPECT_EQ(inner.GetInt("CurrentIndex"), 3);
    // Three commits were tried, but the failed one is not counted.
    EXPECT_EQ(store.Commits(), 2);
}

}  // namespace
