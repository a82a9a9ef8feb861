// What the SQLite store adds to the shared behaviour: the file, its durability and its recovery.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreError.h"
#include "engine/store/TempDirectory.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::SqliteStore;
using Engine::StoreError;
namespace fs = std::filesystem;

namespace {

// Exercises SqliteStore on real files, checking results through the store, through a raw SQLite
// connection and by comparing file bytes. Crashes, file size limits and dropped privileges are
// staged in forked children, which report back only through their wait status. Lock conflicts come
// from a second connection, usually on another thread that signals once it holds the lock. Damage
// cases build a set of files first and then require the store to move them aside unchanged and
// start empty. Stores are closed by ending their scope, which matters because SQLite folds the WAL
// into the main file when the last connection closes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any file already there. Binary mode keeps the bytes exactly as given.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes, so a test can regenerate the expected contents instead of
// keeping them.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

// Uses += because / would add a separator: "progress.db" and "-wal" must become "progress.db-wal",
// the name SQLite uses.
fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// Runs body in a child process and returns its wait status; body's return value is the exit code.
// The parent must have no store open, as SQLite connections do not survive a fork.
int RunInChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
            // An exception must not escape into the copy of the test runner that the child
            // carries, so it becomes exit code 101.
            code = 101;
        }
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent,
        // which would otherwise repeat their effects.
        _exit(code);
    }
    int status = 0;
    // The status is the raw wait value, to be read with WIFEXITED or WIFSIGNALED. A GoogleTest
    // failure inside the child would not reach the parent, so bodies return a different number for
    // each failed check.
    waitpid(child, &status, 0);
    return status;
}

// A raw connection for looking at, or holding locks on, the file behind the store's back.
class RawDatabase {
public:
    // Creates the database file if it is missing, but not its directory.
    explicit RawDatabase(const fs::path& path) { sqlite3_open(path.c_str(), &_db); }
    ~RawDatabase() { sqlite3_close(_db); }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Returns void because ASSERT_EQ can only be used in a function that does.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        int code = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before SQLite's buffer is freed. Freeing a null pointer does
        // nothing, so success needs no separate path.
        std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(code, SQLITE_OK) << sql << ": " << message;
    }
    // Returns the first column of the first row as text, so a count of two comes back as "2". A
    // statement that fails or yields no row gives "<error>".
    std::string QueryText(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result = "<error>";
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The column text belongs to the statement, so it had to be copied into result before this
        // call.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* _db = nullptr;
};

// Gives each test its own temporary directory, as GoogleTest builds a new fixture object for every
// test.
class SqliteStoreTest : public testing::Test {
protected:
    // Nested below the temp directory so every open also has to create the parent directories.
    fs::path StorePath() const { return _directory.Path() / "data" / "progress.db"; }

    // Matches the marker anywhere in the name, so a moved "-wal" or "-shm" file counts as well as
    // the database.
    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> found;
        // Iterating a directory that does not exist would throw.
        if (!fs::exists(StorePath().parent_path()))
            return found;
        for (const fs::directory_entry& entry : fs::directory_iterator(StorePath().parent_path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    TempDirectory _directory;
};

TEST_F(SqliteStoreTest, FreshFileCreatesItsDirectoryReadsDefaultsAndIsVersionedWal) {
    {
        SqliteStore store(StorePath());
        EXPECT_TRUE(fs::exists(StorePath()));
        EXPECT_FALSE(store.HasKey("CurrentStage"));
        EXPECT_EQ(store.GetInt("CurrentStage", 4), 4);
        EXPECT_TRUE(store.MovedAsidePath().empty());
    }
    // Both settings are stored in the file itself, so a separate connection sees what the store
    // chose.
    RawDatabase raw(StorePath());
    EXPECT_EQ(raw.QueryText("PRAGMA user_version"), std::to_string(SqliteStore::SchemaVersion));
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    {
        SqliteStore store(StorePath());
        store.SetInt("LevelsPlayed", 42);
        store.SetString("ShuffleState", "{\"s0\":1,\"s1\":2,\"s2\":3,\"s3\":4}");
        store.SetInt("Temporary", 1);
        store.DeleteKey("Temporary");
    }
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("LevelsPlayed"), 42);
    EXPECT_EQ(reopened.GetString("ShuffleState"), "{\"s0\":1,\"s1\":2,\"s2\":3,\"s3\":4}");
    EXPECT_FALSE(reopened.HasKey("Temporary"));
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_TRUE(MovedAsideFiles().empty());
}

TEST_F(SqliteStoreTest, TwoStoresOnOneFileSeeEachOthersWritesAtOnce) {
    SqliteStore first(StorePath());
    SqliteStore second(StorePath());
    // Each reader looks before the other writes, so a cached answer would show up as stale.
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(second.GetInt("CurrentIndex", -1), round == 1 ? -1 : round - 1);
        first.SetInt("CurrentIndex", round);
        EXPECT_EQ(second.GetInt("CurrentIndex", -1), round);
    }
    // Now the other way round: the first store looks and finds nothing before the second one
    // writes.
    EXPECT_EQ(first.GetString("CompletedLevels", "none"), "none");
    second.SetString("CompletedLevels", "[1,2]");
    EXPECT_EQ(first.GetString("CompletedLevels", "none"), "[1,2]");
    second.DeleteKey("CurrentIndex");
    EXPECT_FALSE(first.HasKey("CurrentIndex"));
}

TEST_F(SqliteStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
    int status = RunInChild([&] {
        SqliteStore store(StorePath());
        store.SetInt("CurrentStage", 2);
        store.SetString("MutatorState", "{\"s0\":5,\"s1\":6,\"s2\":7,\"s3\":8}");
        store.DeleteKey("Missing");
        // SIGKILL cannot be caught, so the store's destructor never runs and the connection is
        // never closed. The return below only satisfies the compiler.
        raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The killed process never checkpointed: the writes live only in the WAL it left behind.
    EXPECT_TRUE(fs::exists(WithSuffix(StorePath(), "-wal")));

    // Opening has to recover the writes from the WAL and must not take the leftovers of a crash
    // for damage.
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("CurrentStage"), 2);
    EXPECT_EQ(reopened.GetString("MutatorState"), "{\"s0\":5,\"s1\":6,\"s2\":7,\"s3\":8}");
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST_F(SqliteStoreTest, RewritingTheStoredValueAppendsNothingButAnotherKindStillReplacesIt) {
    SqliteStore store(StorePath());
    store.SetInt("CurrentIndex", 3);
    store.SetString("CompletedLevels", "[7]");
    {
        RawDatabase raw(StorePath());
        // A value of a kind the store never writes, as another build might have left it.
        raw.Exec("INSERT INTO entries (key, value) VALUES ('LevelsPlayed', 5.0)");
    }
    // The store stays open for the whole test. Closing the last connection would remove the WAL,
    // and its size is what shows whether anything was written.
    const fs::path wal = WithSuffix(StorePath(), "-wal");
    const auto walSize = fs::file_size(wal);
    store.SetInt("CurrentIndex", 3);
    store.SetString("CompletedLevels", "[7]");
    // A transaction made only of an unchanged value and the delete of an absent key must not add
    // to the WAL either.
    store.Atomically([&] {
        store.SetInt("CurrentIndex", 3);
        store.DeleteKey("Missing");
    });
    EXPECT_EQ(fs::file_size(wal), walSize) << "unchanged values were written again";

    // Equal as SQLite compares them, yet another kind: each must still be replaced.
    store.SetString("CurrentIndex", "3");
    // The stored text "[7]" is replaced by the integer 7, and on the next line the raw 5.0 by the
    // integer 5.
    store.SetInt("CompletedLevels", 7);
    store.SetInt("LevelsPlayed", 5);
    EXPECT_GT(fs::file_size(wal), walSize);
    // A second connection reads back the kinds as stored in the database.
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetString("CurrentIndex"), "3");
    EXPECT_EQ(reopened.GetInt("CompletedLevels", -1), 7);
    EXPECT_EQ(reopened.GetInt("LevelsPlayed", -1), 5);
}

// The files a damage case leaves behind, by suffix after the store's file name ("", "-wal", "-shm").
using FileSet = std::map<std::string, std::string>;

// Declared early because DamageCase takes a reference to the fixture, while the fixture's base
// needs DamageCase as its parameter type.
class SqliteStoreDamageTest;

// Holds a function rather than ready bytes, since the files go into the fixture's directory, which
// exists only once the test runs.
struct DamageCase {
    const char* name;
    // Leaves damaged files at StorePath() and returns what it left.
    std::function<FileSet(SqliteStoreDamageTest&)> damage;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

// Adds only the parameter interface. TestWithParam would bring in testing::Test a second time,
// beside the one from SqliteStoreTest. The helpers are public because the case lambdas call them
// from outside.
class SqliteStoreDamageTest : public SqliteStoreTest, public testing::WithParamInterface<DamageCase> {
public:
    // Writes each file of the set next to the store's file name.
    FileSet Leave(const FileSet& files) {
        // No store has been opened yet in some cases, so the directory may still be missing.
        fs::create_directories(StorePath().parent_path());
        for (const auto& [suffix, bytes] : files)
            WriteBytes(WithSuffix(StorePath(), suffix), bytes);
        return files;
    }

    // A real store file spanning many pages, closed cleanly so the main file alone holds it.
    std::string RealDatabase() {
        {
            SqliteStore store(StorePath());
            // 500 values of 200 characters come to 100,000 bytes of text, so cutting the file in
            // half loses real pages. The letter cycles with i, so key27 holds 'b'.
            for (int i = 0; i < 500; ++i)
                store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
        std::string bytes = ReadBytes(StorePath());
        // Clears the path so that the caller decides what is left there, whole or cut.
        fs::remove(StorePath());
        return bytes;
    }

    // A real database whose last writes live only in the WAL of a killed process.
    FileSet RealDatabaseWithLiveWal() {
        // Puts the complete database back first, so that the child adds its late writes to
        // existing data.
        Leave({{"", RealDatabase()}});
        int status = RunInChild([&] {
            SqliteStore store(StorePath());
            for (int i = 0; i < 50; ++i)
                store.SetString("late" + std::to_string(i), std::string(300, 'w'));
            // Killed with the store open, so no closing checkpoint moves the late keys into the
            // main file.
            raise(SIGKILL);
            return 1;
        });
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        FileSet files;
        // All three files are read before anything opens the database again, as opening or closing
        // it could change them.
        for (std::string suffix : {"", "-wal", "-shm"})
            files[suffix] = ReadBytes(WithSuffix(StorePath(), suffix));
        return files;
    }
};

TEST_P(SqliteStoreDamageTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsFresh) {
    const FileSet left = GetParam().damage(*this);

    std::vector<std::string> errors;
    // Collects only error messages. The lambda refers to the local vector, so the previous sink
    // has to be put back before this test ends.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error)
            errors.emplace_back(message);
    });
    fs::path moved;
    {
        SqliteStore store(StorePath());
        moved = store.MovedAsidePath();
        // key1 is in the real databases that some cases cut; the fresh store must not show it.
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_EQ(store.GetInt("CurrentStage", 3), 3);
        store.SetInt("CurrentStage", 1);
    }
    Log::SetSink(previous);

    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.parent_path(), StorePath().parent_path());
    // Position 0 means the new name starts with the old one, so the copy is easy to match to its
    // file.
    EXPECT_EQ(moved.filename().string().rfind("progress.db.corrupt-", 0), 0u) << moved;
    // Each file keeps its suffix behind the new base name, so a moved WAL still sits beside its
    // database under the name SQLite expects.
    for (const auto& [suffix, bytes] : left) {
        const fs::path movedFile = WithSuffix(moved, suffix);
        // The shared-memory index is scratch space SQLite rebuilds on every open; it only has to
        // leave with its database. The database and its WAL must be exactly as found.
        if (suffix == "-shm")
            EXPECT_TRUE(fs::exists(movedFile)) << movedFile;
        else
            EXPECT_TRUE(ReadBytes(movedFile) == bytes) << movedFile << " differs from the damaged file";
    }
    // One damaged set gives one error, however many files it had. A wrong count ends the test
    // before errors[0] is used.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(StorePath().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved.string()), std::string::npos) << errors[0];

    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("CurrentStage"), 1);
    // late0 was only in the live WAL. Seeing it here would mean that the old WAL had been applied
    // to the new database.
    EXPECT_FALSE(reopened.HasKey("late0"));
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamageTest,
    testing::Values(DamageCase{"RandomBytes",
                               [](SqliteStoreDamageTest& self) {
                                   return self.Leave({{"", RandomBytes(8192, 1)}});
                               }},
                    DamageCase{"RandomBytesWithWalAndShm",
                               [](SqliteStoreDamageTest& self) {
                                   // Fixed, different seeds make the three files unlike each other
                                   // but the same on every run.
                                   return self.Leave({{"", RandomBytes(8192, 2)},
                                                      {"-wal", RandomBytes(5000, 3)},
                                                      {"-shm", RandomBytes(32768, 4)}});
                               }},
                    DamageCase{"DatabaseTruncatedToHalf",
                               [](SqliteStoreDamageTest& self) {
                                   std::string bytes = self.RealDatabase();
                                   return self.Leave({{"", bytes.substr(0, bytes.size() / 2)}});
                               }},
                    DamageCase{"DatabaseCutInsideItsHeader",
                               [](SqliteStoreDamageTest& self) {
                                   // An SQLite header is 100 bytes long, so 50 bytes end in the
                                   // middle of it.
                                   return self.Leave({{"", self.RealDatabase().substr(0, 50)}});
                               }},
                    // Closing a connection copies a live WAL into the main file unless told not to; the moved
                    // files must still be the ones found.
                    DamageCase{"TruncatedDatabaseWithLiveWal",
                               [](SqliteStoreDamageTest& self) {
                                   FileSet files = self.RealDatabaseWithLiveWal();
                                   // Only the main file is cut. The WAL stays whole and still
                                   // holds valid writes that SQLite could try to apply.
                                   files[""] = files[""].substr(0, files[""].size() / 2);
                                   return self.Leave(files);
                               }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, RepeatedDamageNeverOverwritesAnEarlierMovedFile) {
    // Drops the errors that these rounds are expected to log.
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    std::vector<fs::path> moved;
    for (unsigned round = 0; round < 3; ++round) {
        fs::create_directories(StorePath().parent_path());
        // Removes what a previous round may have left, so that each round starts from one damaged
        // main file and only that is moved.
        fs::remove(WithSuffix(StorePath(), "-wal"));
        fs::remove(WithSuffix(StorePath(), "-shm"));
        // Seeds 10, 11 and 12 make the rounds distinguishable, and the bytes are generated again
        // for the final comparison.
        WriteBytes(StorePath(), RandomBytes(4096, 10 + round));
        SqliteStore store(StorePath());
        moved.push_back(store.MovedAsidePath());
    }
    // Restored before the first ASSERT, which may leave the test early.
    Log::SetSink(previous);

    ASSERT_EQ(MovedAsideFiles().size(), 3u);
    for (unsigned round = 0; round < 3; ++round)
        EXPECT_TRUE(ReadBytes(moved[round]) == RandomBytes(4096, 10 + round)) << moved[round];
}

TEST_F(SqliteStoreTest, FileLockedByAnotherConnectionIsReportedNotMovedAside) {
    fs::create_directories(StorePath().parent_path());
    RawDatabase holder(StorePath());
    // Commits one row, then holds an exclusive lock with a second row still pending, so the file
    // is sound but cannot be read by others.
    holder.Exec(
        "CREATE TABLE other (x); INSERT INTO other VALUES (1); BEGIN EXCLUSIVE; INSERT INTO other VALUES "
        "(2)");
    const std::string before = ReadBytes(StorePath());

    // A 20 ms wait keeps the test short. The lock must surface as an error and not be mistaken for
    // damage.
    EXPECT_THROW(SqliteStore(StorePath(), std::chrono::milliseconds(20)), StoreError);
    EXPECT_TRUE(MovedAsideFiles().empty());
    EXPECT_EQ(ReadBytes(StorePath()), before);

    holder.Exec("COMMIT");
    SqliteStore store(StorePath());
    store.SetInt("CurrentStage", 1);
    // Both rows are still there, so the store opened the existing file and did not replace it with
    // a new one.
    EXPECT_EQ(holder.QueryText("SELECT count(*) FROM other"), "2");
}

// What stands in place of the file is named; a pipe would block the game at its first read, and a
// device that reads as empty would take every write and keep none.
TEST_F(SqliteStoreTest, UnopenablePathThrows) {
    // make puts something other than a regular file at the path; says is the wording the error
    // must contain.
    struct Case {
        std::function<void(const fs::path&)> make;
        std::string says;
    };
    const Case cases[] = {
        {[](const fs::path& file) { fs::create_directories(file); }, "is a directory, not a database file"},
        {[](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "is a named pipe, not a database file"},
        {[](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "is a device, not a database file"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left at the path, so that make can create its own entry
        // there.
        fs::remove_all(StorePath().parent_path());
        fs::create_directories(StorePath().parent_path());
        c.make(StorePath());
        try {
            SqliteStore store(StorePath());
            ADD_FAILURE() << "opened: " << c.says;
        } catch (const StoreError& error) {
            // The reason has to follow the quoted path directly, so file and cause are checked
            // together.
            EXPECT_NE(std::string(error.what()).find(StorePath().string() + "': " + c.says),
                      std::string::npos)
                << error.what();
        }
        EXPECT_TRUE(MovedAsideFiles().empty());
    }
    // The last case left a symlink to a device. It must still be in place, neither replaced nor
    // moved.
    EXPECT_TRUE(fs::is_symlink(StorePath()));

    const fs::path underAFile = StorePath() / "file" / "progress.db";
    WriteBytes(StorePath() / "file", "not a directory");
    EXPECT_THROW(SqliteStore{underAFile}, StoreError);
}

TEST_F(SqliteStoreTest, NewerSchemaIsRefusedAndLeftUntouched) {
    { SqliteStore store(StorePath()); }
    {
        RawDatabase raw(StorePath());
        // One above the version this build knows, set directly because the store itself would not
        // write it.
        raw.Exec("PRAGMA user_version = " + std::to_string(SqliteStore::SchemaVersion + 1));
    }
    // Read after the raw connection has closed, so the changed version is in the main file and not
    // just in a WAL.
    const std::string before = ReadBytes(StorePath());
    try {
        SqliteStore store(StorePath());
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(StorePath()), before);
    EXPECT_TRUE(MovedAsideFiles().empty());
}

TEST_F(SqliteStoreTest, WriteBlockedByAnotherWriterThrowsAndLosesNothing) {
    // Waits of 20 and 30 ms let each blocked write below give up quickly.
    SqliteStore store(StorePath(), std::chrono::milliseconds(20), std::chrono::milliseconds(30));
    store.SetInt("CurrentStage", 1);
    RawDatabase holder(StorePath());
    // Takes the write lock at once, without writing anything. In WAL mode others can still read.
    holder.Exec("BEGIN IMMEDIATE");

    try {
        store.SetInt("CurrentStage", 2);
        ADD_FAILURE() << "a write that could not commit reported success";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find(StorePath().string()), std::string::npos) << error.what();
        // The message names the key as well as the file, so a lost write can be traced.
        EXPECT_NE(std::string(error.what()).find("CurrentStage"), std::string::npos) << error.what();
    }
    EXPECT_THROW(store.SetString("ShuffleState", "x"), StoreError);
    EXPECT_THROW(store.DeleteKey("CurrentStage"), StoreError);
    EXPECT_THROW(store.Atomically([&] { store.SetInt("CurrentStage", 2); }), StoreError);
    // Reading works while the other connection still holds the write lock, and it shows the last
    // committed value.
    EXPECT_EQ(store.GetInt("CurrentStage"), 1);

    holder.Exec("ROLLBACK");
    // The store must be usable again once the lock is gone, with nothing left over from the failed
    // attempts.
    store.SetInt("CurrentStage", 3);
    EXPECT_EQ(store.GetInt("CurrentStage"), 3);
}

TEST_F(SqliteStoreTest, WriteWaitsForAnotherWriterToFinishInsteadOfFailing) {
    SqliteStore store(StorePath());
    // Signals that the lock is really held. Without it the store might write first and the test
    // would prove nothing.
    std::promise<void> locked;
    std::thread other([&] {
        RawDatabase holder(StorePath());
        holder.Exec("BEGIN IMMEDIATE; INSERT INTO entries VALUES ('Other', 1)");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.Exec("COMMIT");
    });
    locked.get_future().wait();
    EXPECT_NO_THROW(store.SetInt("CurrentStage", 4));
    other.join();
    EXPECT_EQ(store.GetInt("CurrentStage"), 4);
    // Both writes are present: waiting did not overwrite or drop the other connection's row.
    EXPECT_EQ(store.GetInt("Other"), 1);
}

// A lock held past one try's busy wait is waited out by trying again, for single writes and for
// transactions alike.
TEST_F(SqliteStoreTest, BusyWritesAreTriedAgainUntilTheLockIsFree) {
    // One try waits 5 ms while the lock is held for 150 ms, about thirty times as long, so a
    // single try cannot succeed. The 10 seconds leave ample time for more.
    SqliteStore store(StorePath(), std::chrono::milliseconds(5), std::chrono::milliseconds(10000));
    for (bool transaction : {false, true}) {
        std::promise<void> locked;
        std::thread other([&] {
            RawDatabase holder(StorePath());
            // The second pass writes the row again, so it has to replace the one from the first
            // pass.
            holder.Exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO entries VALUES ('Other', 1)");
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            holder.Exec("COMMIT");
        });
        locked.get_future().wait();
        if (transaction) {
            EXPECT_NO_THROW(store.Atomically([&] {
                store.SetInt("CurrentIndex", 7);
                store.SetInt("CurrentStage", 0);
            }));
        } else {
            EXPECT_NO_THROW(store.SetInt("CurrentStage", 4));
        }
        other.join();
    }
    EXPECT_EQ(store.GetInt("CurrentIndex"), 7);
    // The single write stored 4 in the first pass and the transaction 0 in the second, so 0 shows
    // that the transaction came through.
    EXPECT_EQ(store.GetInt("CurrentStage"), 0);
    EXPECT_EQ(store.GetInt("Other"), 1);
}

// Opening switches the file to the WAL journal, which needs it to itself for a moment: another
// connection reading it then is waited out like any busy write, past one try's busy wait.
TEST_F(SqliteStoreTest, OpeningWaitsOutAnotherConnectionReadingTheFile) {
    fs::create_directories(StorePath().parent_path());
    // The temporary connection closes at the end of the statement and leaves a file that is not
    // yet in WAL mode.
    RawDatabase(StorePath()).Exec("CREATE TABLE other (x); INSERT INTO other VALUES (1)");
    std::promise<void> reading;
    std::thread other([&] {
        RawDatabase holder(StorePath());
        // BEGIN alone takes no lock. The SELECT takes a read lock, and the open transaction keeps
        // it until COMMIT.
        holder.Exec("BEGIN; SELECT count(*) FROM other");
        reading.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        holder.Exec("COMMIT");
    });
    reading.get_future().wait();
    // A pointer, because the store is built inside the EXPECT_NO_THROW statement and has to live
    // on after it.
    std::unique_ptr<SqliteStore> store;
    EXPECT_NO_THROW(store = std::make_unique<SqliteStore>(StorePath(), std::chrono::milliseconds(5),
                                                          std::chrono::seconds(10)));
    // Joined before the ASSERT: leaving the test with a thread still joinable would end the whole
    // program.
    other.join();
    ASSERT_NE(store, nullptr);
    store->SetInt("CurrentStage", 2);
    EXPECT_EQ(store->GetInt("CurrentStage"), 2);
}

TEST_F(SqliteStoreTest, PendingWritesStayInvisibleToOthersAndDieWithTheProcess) {
    {
        SqliteStore store(StorePath());
        store.SetInt("CurrentIndex", 1);
        store.SetInt("CurrentStage", 3);
        // Needs its own connection, since the first store would see its own pending writes.
        SqliteStore other(StorePath());
        store.Atomically([&] {
            store.SetInt("CurrentIndex", 2);
            EXPECT_EQ(other.GetInt("CurrentIndex"), 1);
            store.SetInt("CurrentStage", 0);
        });
        EXPECT_EQ(other.GetInt("CurrentIndex"), 2);
        EXPECT_EQ(other.GetInt("CurrentStage"), 0);
    }
    // Killed between two writes of one transaction: the file reopens without either.
    int status = RunInChild([&] {
        SqliteStore store(StorePath());
        store.Atomically([&] {
            store.SetInt("CurrentIndex", 3);
            // Dies after the first write of the pair and before the commit. The 3 must vanish, so
            // CurrentIndex reads 2 below.
            kill(getpid(), SIGKILL);
            store.SetInt("CurrentStage", 0);
        });
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("CurrentIndex"), 2);
    EXPECT_EQ(reopened.GetInt("CurrentStage"), 0);
}

TEST_F(SqliteStoreTest, WriteOnAFullDiskThrowsAndTheStoreKeepsWorking) {
    // Runs in a child because a process without privileges cannot raise a lowered hard limit
    // again, and the limit would hit later tests too.
    int status = RunInChild([&] {
        SqliteStore store(StorePath());
        store.SetInt("CurrentStage", 1);
        // No file may grow past 64 KiB from here on: a large write runs out of room as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // Sets the soft and hard limits to 65,536 bytes. With SIGXFSZ ignored, a write past that
        // fails with an error instead of killing the process.
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        try {
            // 1 << 20 is 1,048,576 characters, sixteen times the limit.
            store.SetString("CompletedLevels", std::string(1 << 20, 'x'));
            return 3;
        } catch (const StoreError&) {
        }
        if (store.HasKey("CompletedLevels") || store.GetInt("CurrentStage") != 1)
            return 4;
        // A transaction that runs out of room keeps none of its writes, also when the caller goes on
        // after the failed one.
        try {
            store.Atomically([&] {
                store.SetInt("CurrentIndex", 9);
                try {
                    // The inner catch hides the failure from the transaction body, so Atomically
                    // itself has to remember it and throw at the end.
                    store.SetString("CompletedLevels", std::string(4 << 20, 'x'));
                } catch (const StoreError&) {
                }
                // Succeeding or not, this later write must not be kept, as the checks below expect
                // CurrentStage to be 1 still.
                store.SetInt("CurrentStage", 9);
            });
            return 5;
        } catch (const StoreError&) {
        }
        if (store.HasKey("CurrentIndex") || store.HasKey("CompletedLevels") ||
            store.GetInt("CurrentStage") != 1)
            return 6;
        // A small write still fits under the limit, so the two failures must not have left the
        // store stuck.
        store.SetInt("CurrentStage", 2);
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    // The exit code tells which check failed, for example 3 if the large write returned without an
    // error.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    SqliteStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("CurrentStage"), 2);
    EXPECT_FALSE(reopened.HasKey("CompletedLevels"));
}

// A store that cannot even be set up because no file may grow (as on a full disk) says why in the
// system's words, beside SQLite's code, and names the file.
TEST_F(SqliteStoreTest, AFileSystemWithoutRoomAtStartIsReportedWithTheSystemsReason) {
    int status = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        // With a limit of 0 not even the first byte of a file can be written, so setting up the
        // database fails.
        rlimit limit{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        try {
            SqliteStore store(StorePath());
            return 3;
        } catch (const StoreError& error) {
            const std::string message = error.what();
            // Prints the message so that the test output shows it when one of the codes 4 to 6
            // comes back.
            std::fprintf(stderr, "%s\n", message.c_str());
            if (message.find(StorePath().string()) == std::string::npos)
                return 4;
            // EFBIG is the error the system gives for growing a file past its limit.
            if (message.find(std::strerror(EFBIG)) == std::string::npos)
                return 5;
            return message.find("code ") == std::string::npos ? 6 : 0;
        }
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SqliteStoreTest, ReadOnlyFileReadsButEveryWriteThrows) {
    {
        SqliteStore store(StorePath());
        store.SetInt("CurrentStage", 5);
    }
    chmod(StorePath().c_str(), 0444);
    // The directory must stay writable for the other user: reading a WAL database may need to
    // create its "-wal" and "-shm" files there.
    chmod(StorePath().parent_path().c_str(), 0777);
    // Giving up root with setuid cannot be undone, so it has to happen in a child.
    int status = RunInChild([&] {
        // Root writes through any file mode, so drop to an ordinary user first.
        if (geteuid() == 0 && setuid(65534) != 0)
            return 2;
        SqliteStore store(StorePath());
        if (store.GetInt("CurrentStage") != 5)
            return 3;
        try {
            store.SetInt("CurrentStage", 6);
            return 4;
        } catch (const StoreError&) {
        }
        // Exit code 0 needs the old value to be readable after the refused write, not just the
        // exception.
        return store.GetInt("CurrentStage") == 5 ? 0 : 5;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
