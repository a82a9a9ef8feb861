#include "engine/store/SqliteStore.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/DamagedCopyName.h"
#include "engine/store/SqliteFailure.h"
#include "engine/store/StoreError.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A statement must be reset as soon as its result is read: a read left pending would hold its
// snapshot open and later reads through it would miss other connections' writes.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* _statement;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The companions SQLite keeps beside a database in WAL mode; they belong to that file only.
constexpr std::string_view CompanionSuffixes[] = {"-wal", "-shm"};

}  // namespace

void SqliteStore::ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::filesystem::path path, std::chrono::milliseconds busyTimeout,
                         std::chrono::milliseconds retryFor)
    : _path(std::move(path)),
      _busyTimeout(busyTimeout),
      _retryFor(retryFor),
      _warnings("SqliteStore '" + _path.string() + "'") {
    if (_path.has_parent_path()) {
        std::error_code error;
        fs::create_directories(_path.parent_path(), error);
        if (error)
            throw StoreError("SqliteStore '" + _path.string() + "': cannot create directory '" +
                             _path.parent_path().string() + "': " + error.message());
    }
    // SQLite would block on a named pipe, and take a device that reads as empty for an empty database.
    if (const std::string kind = DescribeNonRegularFile(_path); !kind.empty())
        throw StoreError("SqliteStore '" + _path.string() + "': " + kind + ", not a database file");
    std::string damage = OpenAndCheck();
    if (!damage.empty()) {
        MoveAside(damage);
        damage = OpenAndCheck();
        if (!damage.empty())
            throw StoreError("SqliteStore '" + _path.string() + "': fresh file is unusable: " + damage);
    }
    Configure();
    Migrate();
    _get = Prepare("SELECT value FROM entries WHERE key = ?1");
    // A write of the value (and kind) the key already holds changes no page, so its commit appends
    // nothing to the WAL and costs no sync: a start-up that stores what is already there writes
    // nothing. The value is already committed, so it is as durable as a fresh write would be.
    _set = Prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value WHERE typeof(value) IS NOT typeof(excluded.value) OR value IS NOT excluded.value");
    _has = Prepare("SELECT 1 FROM entries WHERE key = ?1");
    _delete = Prepare("DELETE FROM entries WHERE key = ?1");
}

SqliteStore::~SqliteStore() = default;

std::string SqliteStore::OpenAndCheck() {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite hands back a connection even when opening fails, to carry the error message.
    _db.reset(db);
    if (code != SQLITE_OK)
        Fail("open the file", code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(_busyTimeout.count()));

    // quick_check reads the header, the schema and the structure of every page, and writes nothing,
    // so a damaged file is still byte-for-byte what was found when it is moved aside.
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
    Statement check(raw);
    if (code == SQLITE_OK)
        code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        return result == "ok" ? std::string() : "integrity check failed: " + result;
    }
    if (IsDamage(code))
        return sqlite3_errmsg(db);
    // Anything else (locked, unreadable, I/O error) says nothing about the file's contents.
    Fail("read the file", code);
}

void SqliteStore::CloseWithoutCheckpoint() {
    // Closing the last connection normally copies the WAL into the main file; a damaged file must
    // be left exactly as it was found.
    sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    _db.reset();
}

void SqliteStore::MoveAside(const std::string& reason) {
    CloseWithoutCheckpoint();

    fs::path base = WithSuffix(_path, DamagedCopySuffix());
    fs::path target = base;
    auto taken = [](const fs::path& candidate) {
        if (Exists(candidate))
            return true;
        for (std::string_view suffix : CompanionSuffixes)
            if (Exists(WithSuffix(candidate, suffix)))
                return true;
        return false;
    };
    for (int n = 2; taken(target); ++n)
        target = WithSuffix(WithSuffix(base, "-"), std::to_string(n));

    // The companions keep their suffix after the new name, so the moved set opens as one database.
    std::error_code error;
    fs::rename(_path, target, error);
    if (error)
        throw StoreError("SqliteStore '" + _path.string() + "' is damaged (" + reason +
                         ") and cannot be moved to '" + target.string() + "': " + error.message());
    for (std::string_view suffix : CompanionSuffixes) {
        fs::path from = WithSuffix(_path, suffix);
        if (!Exists(from))
            continue;
        fs::rename(from, WithSuffix(target, suffix), error);
        // A stale WAL left beside the fresh file would be replayed into it.
        if (error)
            throw StoreError("SqliteStore '" + _path.string() + "': cannot move '" + from.string() +
                             "' aside: " + error.message());
    }
    _movedAsidePath = target;
    Log::Error("SqliteStore: '" + _path.string() + "' is damaged (" + reason + "); moved it to '" +
               target.string() + "' and started a fresh store");
}

void SqliteStore::Configure() {
    Statement journal = Prepare("PRAGMA journal_mode = WAL");
    // Switching the journal needs the file to itself for a moment: while another connection reads
    // it, or opens it at the same moment, SQLite refuses the switch as busy (at times at once,
    // without waiting in its busy handler), as it refuses a write.
    int code = Retrying([&] {
        sqlite3_reset(journal.get());
        return sqlite3_step(journal.get());
    });
    if (code != SQLITE_ROW)
        Fail("switch to the WAL journal", code);
    const unsigned char* mode = sqlite3_column_text(journal.get(), 0);
    if (mode == nullptr || std::string_view(reinterpret_cast<const char*>(mode)) != "wal")
        Log::Warning("SqliteStore '" + _path.string() + "': WAL journal unavailable, using '" +
                     (mode != nullptr ? reinterpret_cast<const char*>(mode) : "?") + "'");
    // In WAL mode NORMAL syncs only at checkpoints: a commit is one append to the WAL, which a
    // killed process cannot undo and a power cut can only cut short, never corrupt.
    Exec("PRAGMA synchronous = NORMAL", "set synchronous mode");
}

void SqliteStore::Migrate() {
    Statement query = Prepare("PRAGMA user_version");
    int code = sqlite3_step(query.get());
    if (code != SQLITE_ROW)
        Fail("read the schema version", code);
    int version = sqlite3_column_int(query.get(), 0);
    query.reset();
    if (version > SchemaVersion)
        throw StoreError("SqliteStore '" + _path.string() + "': written with schema version " +
                         std::to_string(version) + ", newer than this build's " +
                         std::to_string(SchemaVersion));
    if (version == SchemaVersion)
        return;

    // Each step moves the file one version on; the whole upgrade commits at once or not at all.
    Exec("BEGIN IMMEDIATE", "start the schema upgrade");
    try {
        if (version < 1)
            Exec("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                 "create the entries table");
        Exec("PRAGMA user_version = 1", "set the schema version");
        Exec("COMMIT", "commit the schema upgrade");
    } catch (...) {
        sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK)
        Fail(std::string("prepare '") + sql + "'", code);
    return statement;
}

void SqliteStore::Exec(const char* sql, std::string_view what) {
    // One statement each: a refused one did nothing and is run again whole.
    int code = Retrying([&] { return sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr); });
    if (code != SQLITE_OK)
        Fail(what, code);
}

void SqliteStore::BindKey(sqlite3_stmt* statement, std::string_view key, std::string_view what) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than as "".
    int code = sqlite3_bind_text64(statement, 1, key.data() != nullptr ? key.data() : "", key.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK)
        Fail(what, key, code);
}

void SqliteStore::RunWrite(sqlite3_stmt* statement, std::string_view key, std::string_view what) {
    // A transaction that SQLite rolled back on its own (a full disk, an I/O error) must not carry
    // on as single commits: that would keep the rest of the writes without the first.
    if (_depth > 0 && sqlite3_get_autocommit(_db.get()) != 0)
        throw StoreError(Describe(std::string(what) + " key '" + std::string(key) + "'", SQLITE_ABORT) +
                         ": the transaction was already rolled back");
    int code = Retrying([&] {
        // Reset keeps the bindings; it only rewinds a statement that was refused.
        sqlite3_reset(statement);
        return sqlite3_step(statement);
    });
    if (code == SQLITE_DONE)
        return;
    // A failed statement in autocommit mode rolls its own transaction back: the old value stays.
    Fail(what, key, code);
}

int SqliteStore::Retrying(const std::function<int()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + _retryFor;
    std::chrono::milliseconds pause{1};
    for (;;) {
        int code = attempt();
        if (!IsBusy(code) || _depth > 0 || std::chrono::steady_clock::now() >= deadline)
            return code;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

void SqliteStore::Rollback(const std::string& savepoint) {
    // Errors are ignored: SQLite may have rolled the transaction back already.
    if (savepoint.empty()) {
        sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const std::string sql = "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint;
    sqlite3_exec(_db.get(), sql.c_str(), nullptr, nullptr, nullptr);
}

void SqliteStore::Atomically(const std::function<void()>& writes) {
    if (_depth > 0) {
        if (sqlite3_get_autocommit(_db.get()) != 0)
            throw StoreError(Describe("start nested writes", SQLITE_ABORT) +
                             ": the transaction was already rolled back");
        const std::string savepoint = "nested" + std::to_string(_depth);
        Exec(("SAVEPOINT " + savepoint).c_str(), "start nested writes");
        ++_depth;
        try {
            writes();
        } catch (...) {
            --_depth;
            Rollback(savepoint);
            throw;
        }
        --_depth;
        Exec(("RELEASE " + savepoint).c_str(), "finish nested writes");
        return;
    }

    int code =
        Retrying([&] { return sqlite3_exec(_db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); });
    if (code != SQLITE_OK)
        Fail("start a transaction", code);
    ++_depth;
    try {
        writes();
    } catch (...) {
        --_depth;
        Rollback("");
        throw;
    }
    --_depth;
    code = sqlite3_exec(_db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        std::string message = Describe("commit the transaction", code);
        Rollback("");
        throw StoreError(message);
    }
}

std::string SqliteStore::Describe(std::string_view what, int code) const {
    return "SqliteStore '" + _path.string() + "': cannot " + std::string(what) + ": " +
           DescribeSqliteError(_db.get(), code, _path);
}

void SqliteStore::Fail(std::string_view what, int code) {
    throw StoreError(Describe(what, code));
}

void SqliteStore::Fail(std::string_view what, std::string_view key, int code) {
    Fail(std::string(what) + " key '" + std::string(key) + "'", code);
}

int64_t SqliteStore::GetInt(std::string_view key, int64_t defaultValue) {
    sqlite3_stmt* statement = _get.get();
    ResetOnExit reset(statement);
    BindKey(statement, key, "read");
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE)
        return defaultValue;
    if (code != SQLITE_ROW)
        Fail("read", key, code);
    if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
        return sqlite3_column_int64(statement, 0);
    _warnings.Report(key, "an integer");
    return defaultValue;
}

void SqliteStore::SetInt(std::string_view key, int64_t value) {
    sqlite3_stmt* statement = _set.get();
    ResetOnExit reset(statement);
    BindKey(statement, key, "write");
    int code = sqlite3_bind_int64(statement, 2, value);
    if (code != SQLITE_OK)
        Fail("write", key, code);
    RunWrite(statement, key, "write");
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* statement = _get.get();
    ResetOnExit reset(statement);
    BindKey(statement, key, "read");
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE)
        return std::string(defaultValue);
    if (code != SQLITE_ROW)
        Fail("read", key, code);
    if (sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
        // Text first, then its length: the length is of the text as just converted.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        int size = sqlite3_column_bytes(statement, 0);
        return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    }
    _warnings.Report(key, "a text");
    return std::string(defaultValue);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = _set.get();
    ResetOnExit reset(statement);
    BindKey(statement, key, "write");
    int code = sqlite3_bind_text64(statement, 2, value.data() != nullptr ? value.data() : "", value.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK)
        Fail("write", key, code);
    RunWrite(statement, key, "write");
}

bool SqliteStore::HasKey(std::string_view key) {
    sqlite3_stmt* statement = _has.get();
    ResetOnExit reset(statement);
    BindKey(statement, key, "look up");
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        Fail("look up", key, code);
    return false;
}

void SqliteStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = _delete.get();
    ResetOnExit reset(statement);
    BindKey(statement, key, "delete");
    RunWrite(statement, key, "delete");
}

}  // namespace Engine
