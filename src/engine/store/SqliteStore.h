#pragma once
// The key-value store the game saves into on desktop: one SQLite file (WAL journal,
// synchronous=NORMAL). Every write is its own transaction, or part of the one Atomically opens,
// committed before the call returns, so it survives the process being killed at once after; a power cut may
// lose the last writes but leaves a consistent file. Reads go to the database every time (no cache), so
// several store objects or processes on one file see each other's writes at once. A file that is damaged or
// not a database is moved aside to a timestamped name next to it and the store starts fresh. Use from one
// thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/IKeyValueStore.h"
#include "engine/store/KindMismatchWarnings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class SqliteStore final : public IKeyValueStore {
public:
    // The layout this build writes; PRAGMA user_version holds it so later builds can migrate.
    static constexpr int SchemaVersion = 1;
    // How long one try of a write (or the opening) waits for another connection's lock.
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{2000};
    // How long a write the database refuses as busy or locked is tried again before StoreError:
    // some refusals (a snapshot gone stale, a lock being recovered) come back without any wait.
    static constexpr std::chrono::milliseconds DefaultRetryFor{5000};

    // Opens or creates the file at path, creating missing parent directories. Throws StoreError
    // when the file cannot be opened, was written by a newer schema, or a damaged file cannot be
    // moved aside.
    explicit SqliteStore(std::filesystem::path path,
                         std::chrono::milliseconds busyTimeout = DefaultBusyTimeout,
                         std::chrono::milliseconds retryFor = DefaultRetryFor);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) override;
    void SetInt(std::string_view key, int64_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    // The outermost call is one IMMEDIATE transaction (the write lock is taken first, so nothing
    // inside waits on another writer); inner calls are savepoints in it.
    void Atomically(const std::function<void()>& writes) override;

    const std::filesystem::path& Path() const { return _path; }
    // Where a damaged file found at open was moved to; empty when the file was sound.
    const std::filesystem::path& MovedAsidePath() const { return _movedAsidePath; }

private:
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Opens _db and checks the file; returns why it is damaged, or an empty text when it is sound.
    std::string OpenAndCheck();
    void CloseWithoutCheckpoint();
    void MoveAside(const std::string& reason);
    void Configure();
    void Migrate();
    Statement Prepare(const char* sql);
    void Exec(const char* sql, std::string_view what);
    void BindKey(sqlite3_stmt* statement, std::string_view key, std::string_view what);
    void RunWrite(sqlite3_stmt* statement, std::string_view key, std::string_view what);
    // Runs attempt until it gives something other than busy or locked, or the retry time is over
    // (outside a transaction only: inside one the lock is already held); returns its last code.
    int Retrying(const std::function<int()>& attempt);
    void Rollback(const std::string& savepoint);
    std::string Describe(std::string_view what, int code) const;
    [[noreturn]] void Fail(std::string_view what, int code);
    [[noreturn]] void Fail(std::string_view what, std::string_view key, int code);

    std::filesystem::path _path;
    std::filesystem::path _movedAsidePath;
    std::chrono::milliseconds _busyTimeout;
    std::chrono::milliseconds _retryFor;
    // How many Atomically calls are running; 0 outside a transaction.
    int _depth = 0;
    KindMismatchWarnings _warnings;
    // Declared before the statements so they are finalized before the connection closes.
    Connection _db;
    Statement _get;
    Statement _set;
    Statement _has;
    Statement _delete;
};

}  // namespace Engine
