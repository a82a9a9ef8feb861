/*
 * Keeps report rows in an SQLite table through one connection per store. Opening for writing sets
 * up the table and prepares a single insert statement, which each Append binds and runs again;
 * ReadAll compiles its own query per call, so it works in both modes. Empty texts and numbers are
 * stored as NULL and come back empty. Columns are matched by position alone, so the two
 * statements, Append and ReadAll must change together.
 */
#include "game/services/AnalyticsStore.h"

#include <system_error>

#include <sqlite3.h>

namespace Services {

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL, event TEXT NOT NULL, tag TEXT, level INTEGER, stage INTEGER,"
    " score INTEGER, info TEXT, place TEXT)";
constexpr const char* kInsert =
    "INSERT INTO reports (time, event, tag, level, stage, score, info, place) VALUES (?,?,?,?,?,?,?,?)";
// AUTOINCREMENT ids grow with each insert, so ordering by id gives the order of appending.
constexpr const char* kSelect =
    "SELECT time, event, tag, level, stage, score, info, place FROM reports ORDER BY id";
// How long a statement waits for the game's own connection (the tool reads while the game writes).
constexpr int kBusyTimeoutMs = 2000;

// SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on how long the row
// lives. Parameter indexes start at 1, the column indexes of the read helpers at 0.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    if (text.empty())
        sqlite3_bind_null(statement, index);
    else
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindNumber(sqlite3_stmt* statement, int index, const std::optional<int64_t>& number) {
    if (number)
        sqlite3_bind_int64(statement, index, *number);
    else
        sqlite3_bind_null(statement, index);
}

std::string ColumnText(sqlite3_stmt* statement, int index) {
    const unsigned char* text = sqlite3_column_text(statement, index);
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched, and
    // a zero byte inside the text does not cut it short.
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(statement, index)));
}

std::optional<int64_t> ColumnNumber(sqlite3_stmt* statement, int index) {
    // The type is asked first because sqlite3_column_int64 gives 0 for NULL, which would make a
    // missing score look like a score of 0.
    if (sqlite3_column_type(statement, index) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(statement, index);
}

}  // namespace

AnalyticsStore::AnalyticsStore(std::filesystem::path path, Mode mode) : _path(std::move(path)) {
    try {
        Open(mode);
    } catch (...) {
        // The destructor does not run for a failed constructor.
        sqlite3_finalize(_insert);
        // Both calls accept null, so this cleanup fits whichever step of Open failed.
        sqlite3_close_v2(_db);
        throw;
    }
}

void AnalyticsStore::Open(Mode mode) {
    int flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::ReadWrite) {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // A failure to create the folders is not reported here; the open below then fails and
        // names the file.
        std::error_code ignored;
        if (_path.has_parent_path())
            std::filesystem::create_directories(_path.parent_path(), ignored);
    } else {
        std::error_code error;
        // False for a missing path and also for a folder, so both end in this message instead of
        // SQLite's more general one.
        if (!std::filesystem::is_regular_file(_path, error))
            throw Error(_path.string() + ": no such file (no analytics have been recorded there)");
    }
    // SQLite usually hands back a connection even when opening fails; Fail takes the error text
    // from it and the constructor closes it.
    if (sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr) != SQLITE_OK)
        Fail("cannot be opened");
    // Set before the statements below, so they too wait up to 2 seconds for a lock instead of
    // failing at once.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // A negative cache_size counts KiB, not pages, so -64 allows 64 KiB.
    if (mode == Mode::ReadWrite) {
        // WAL lets the tool read while the game writes; a full sync makes every committed row durable.
        // Appends touch only the table's last pages: a small page cache keeps a long run from caching
        // every page it ever wrote (SQLite's default, 2 MB, fills over thousands of levels).
        if (sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(_db, "PRAGMA cache_size=-64", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(_db, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot be set up as an analytics file");
        // kCreate leaves an existing reports table as it is, so one that lacks a needed column is
        // found here, when the insert is compiled.
        if (sqlite3_prepare_v2(_db, kInsert, -1, &_insert, nullptr) != SQLITE_OK)
            Fail("is not an analytics file");
    } else {
        // Compiling the query without running it proves that the file is a database with the table
        // and columns ReadAll needs. A failed prepare leaves probe null, and finalizing null does
        // nothing, so SQLite's error text is still there for Fail.
        sqlite3_stmt* probe = nullptr;
        const int code = sqlite3_prepare_v2(_db, kSelect, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (code != SQLITE_OK)
            Fail("is not an analytics file");
    }
}

AnalyticsStore::~AnalyticsStore() {
    // The statement goes before its connection; close_v2 would otherwise keep the connection open
    // until the statement is finalized.
    sqlite3_finalize(_insert);
    sqlite3_close_v2(_db);
}

// The error text belongs to the connection's latest call, so this must come straight after the
// call that failed.
void AnalyticsStore::Fail(const std::string& what) const {
    std::string message = _path.string() + ": " + what;
    if (_db != nullptr)
        message += std::string(" (") + sqlite3_errmsg(_db) + ")";
    throw Error(message);
}

void AnalyticsStore::Append(const AnalyticsRow& row) {
    // Only ReadWrite prepares the insert, so a null statement marks a store opened for reading.
    if (_insert == nullptr)
        throw Error(_path.string() + ": opened for reading only");
    // SQLite refuses new bindings on a statement that is still running, so the reset comes before
    // binding.
    sqlite3_reset(_insert);
    sqlite3_clear_bindings(_insert);
    // Time and event bypass BindText because their columns are NOT NULL: an empty one has to go in
    // as empty text, as NULL would be refused.
    sqlite3_bind_text(_insert, 1, row.time.data(), static_cast<int>(row.time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 2, row.event.data(), static_cast<int>(row.event.size()), SQLITE_TRANSIENT);
    BindText(_insert, 3, row.tag);
    BindNumber(_insert, 4, row.level);
    BindNumber(_insert, 5, row.stage);
    BindNumber(_insert, 6, row.score);
    BindText(_insert, 7, row.info);
    BindText(_insert, 8, row.place);
    // With no transaction open, the insert commits by itself, and SQLITE_DONE means that the
    // commit has succeeded.
    const int code = sqlite3_step(_insert);
    // Resets on failure too, which ends the statement and lets go of its locks; the result was
    // saved first for the check below.
    sqlite3_reset(_insert);
    if (code != SQLITE_DONE)
        throw Error(_path.string() + ": a report could not be stored (" + sqlite3_errstr(code) + ")");
}

std::vector<AnalyticsRow> AnalyticsStore::ReadAll() const {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, kSelect, -1, &select, nullptr) != SQLITE_OK)
        throw Error(_path.string() + ": cannot be read (" + sqlite3_errmsg(_db) + ")");
    std::vector<AnalyticsRow> rows;
    int code;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        AnalyticsRow row;
        row.time = ColumnText(select, 0);
        row.event = ColumnText(select, 1);
        row.tag = ColumnText(select, 2);
        row.level = ColumnNumber(select, 3);
        row.stage = ColumnNumber(select, 4);
        row.score = ColumnNumber(select, 5);
        row.info = ColumnText(select, 6);
        row.place = ColumnText(select, 7);
        rows.push_back(std::move(row));
    }
    // Finalized before the check, so the throw does not leak the statement.
    sqlite3_finalize(select);
    // The loop stops at any code but SQLITE_ROW. If reading breaks off halfway, the rows gathered
    // so far are dropped and the caller gets an error, not a partial list.
    if (code != SQLITE_DONE)
        throw Error(_path.string() + ": cannot be read (" + sqlite3_errstr(code) + ")");
    return rows;
}

}  // namespace Services

namespace Services {

std::unique_ptr<IAnalyticsSink> OpenAnalyticsSink(const std::filesystem::path& dataDirectory) {
    return std::make_unique<AnalyticsStore>(dataDirectory / AnalyticsStore::FileName,
                                            AnalyticsStore::Mode::ReadWrite);
}

}  // namespace Services
