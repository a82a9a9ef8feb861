/*
 * Keeps analytics reports as rows of one SQLite table and reads them back with every value
 * checked. Opening for writing creates the table and prepares the insert that Append reuses.
 * Opening for reading leaves the insert null, which is how Append knows to refuse, and first
 * checks that the file really has the game's table. Read walks the rows by rising id and passes
 * each to one of two callbacks, accepted or refused with a reason, while ReadAll turns the first
 * refusal into an exception. Failures of the file itself are thrown as Error with the path in
 * front.
 */
#include "game/services/AnalyticsStore.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/core/JsonText.h"
#include "engine/store/SqliteFailure.h"

namespace Services {

namespace {

// AUTOINCREMENT never hands out an id again, even after rows are deleted, so ordering by id gives
// the order of appending. kColumns must list the same columns in the same order.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL, event TEXT NOT NULL, tag TEXT, level INTEGER, stage INTEGER,"
    " score INTEGER, info TEXT, place TEXT)";
// The order of the question marks fixes the bind indexes 1 to 8 in Append.
constexpr const char* kInsert =
    "INSERT INTO reports (time, event, tag, level, stage, score, info, place) VALUES (?,?,?,?,?,?,?,?)";
// Read picks columns by position, 0 for id up to 8 for place, so the order here must match it. The
// bound ?1 lets Read start again after a given row.
constexpr const char* kSelect =
    "SELECT id, time, event, tag, level, stage, score, info, place FROM reports WHERE id > ?1 ORDER BY id";
// The id of the row after ?1, read without its values (for a row whose values cannot be read).
constexpr const char* kNextId = "SELECT id FROM reports WHERE id > ?1 ORDER BY id LIMIT 1";
// The game's table, column by column with its declared type.
constexpr std::pair<const char*, const char*> kColumns[] = {
    {"id", "INTEGER"},    {"time", "TEXT"},     {"event", "TEXT"}, {"tag", "TEXT"},   {"level", "INTEGER"},
    {"stage", "INTEGER"}, {"score", "INTEGER"}, {"info", "TEXT"},  {"place", "TEXT"},
};
// How long a statement waits for the game's own connection (the tool reads while the game writes).
constexpr int kBusyTimeoutMs = 2000;

// Empty text is stored as null, which RowReader::Text turns back into empty text. SQLITE_TRANSIENT
// makes SQLite take its own copy, so the row need not outlive the call.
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

// Owns one prepared statement for a scope. When preparing fails the pointer stays null, which
// sqlite3_finalize accepts, but Prepared must be asked before stepping.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _code = sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr); }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Prepared() const { return _code == SQLITE_OK; }
    sqlite3_stmt* Get() const { return _statement; }

private:
    sqlite3_stmt* _statement = nullptr;
    int _code;
};

// SQLite keeps names and types in the case they were declared with and compares them without
// regard to it, so the schema check does the same. The casts are needed because std::tolower is
// undefined for negative char values.
bool EqualsNoCase(std::string_view value, std::string_view expected) {
    return value.size() == expected.size() &&
           std::equal(value.begin(), value.end(), expected.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The text is fetched before its length because fetching may convert the value, and the byte count
// must be that of the result. The view points into SQLite's memory and ends with the next step,
// reset or finalize of the statement.
std::string_view ColumnView(sqlite3_stmt* statement, int index) {
    const unsigned char* text = sqlite3_column_text(statement, index);
    if (text == nullptr)
        return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, index))};
}

// The members of one row, or why the game could not have written it.
class RowReader {
public:
    explicit RowReader(sqlite3_stmt* statement) : _statement(statement) {}

    std::string Text(int index, const char* member, bool required) {
        // The type is asked before the value is read, as reading can convert the column and make
        // its type meaningless. SQLite lets a TEXT column hold a blob, so the declared type alone
        // proves nothing.
        const int type = sqlite3_column_type(_statement, index);
        if (type == SQLITE_NULL) {
            if (required)
                Refuse(std::string("member '") + member + "' is missing");
            return {};
        }
        if (type != SQLITE_TEXT) {
            Refuse(std::string("member '") + member + "' is not a text");
            return {};
        }
        std::string value(ColumnView(_statement, index));
        if (const size_t at = Engine::InvalidUtf8At(value); at != std::string::npos)
            Refuse(std::string("member '") + member + "' is not valid UTF-8 (byte " + std::to_string(at) +
                   ")");
        return value;
    }

    std::optional<int64_t> Number(int index, const char* member) {
        const int type = sqlite3_column_type(_statement, index);
        if (type == SQLITE_NULL)
            return std::nullopt;
        // A wrong type is only noted; the line below still returns whatever SQLite converts the
        // value to. Read drops the whole row once Problem is set, so that number goes nowhere.
        if (type != SQLITE_INTEGER)
            Refuse(std::string("member '") + member + "' is not an integer");
        return sqlite3_column_int64(_statement, index);
    }

    // The first reason found; empty for a row the game could have written.
    const std::string& Problem() const { return _problem; }

private:
    // Reading goes on after a refusal, so later columns may fail as well; the first reason is the
    // one kept.
    void Refuse(std::string why) {
        if (_problem.empty())
            _problem = std::move(why);
    }

    sqlite3_stmt* _statement;
    std::string _problem;
};

}  // namespace

AnalyticsStore::AnalyticsStore(std::filesystem::path path, Mode mode) : _path(std::move(path)) {
    try {
        Open(mode);
    } catch (...) {
        // The destructor does not run for a failed constructor.
        sqlite3_finalize(_insert);
        // SQLite usually hands out a connection even when opening fails, and it must be closed
        // too. The statement goes before its connection.
        sqlite3_close_v2(_db);
        throw;
    }
}

void AnalyticsStore::Open(Mode mode) {
    // SQLite would block on a named pipe, and take a device that reads as empty for an empty file.
    if (const std::string kind = Engine::DescribeNonRegularFile(_path); !kind.empty())
        throw Error(_path.string() + ": " + kind + ", not an analytics file");
    // Returning here leaves _insert unprepared, which Append relies on.
    if (mode == Mode::ReadOnly) {
        OpenReadOnly();
        return;
    }
    std::error_code ignored;
    // An error here is ignored because opening the file in a missing folder fails just below and
    // is reported with its path.
    if (_path.has_parent_path())
        std::filesystem::create_directories(_path.parent_path(), ignored);
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        Fail("cannot be opened");
    // Set before the statements below, so that they can wait for another connection's lock instead
    // of failing at once.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // WAL lets the tool read while the game writes; a full sync makes every committed row durable.
    // Appends touch only the table's last pages: a small page cache keeps a long run from caching
    // every page it ever wrote (SQLite's default, 2 MB, fills over thousands of levels).
    if (sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(_db, "PRAGMA cache_size=-64", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(_db, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot be set up as an analytics file");
    // CREATE TABLE IF NOT EXISTS leaves an existing 'reports' of another shape alone. Preparing
    // the insert is what notices that one of its columns is missing.
    if (sqlite3_prepare_v2(_db, kInsert, -1, &_insert, nullptr) != SQLITE_OK)
        Fail("is not an analytics file");
}

namespace {

// The path as an SQLite URI file name.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    // In a URI '?' would begin the query, '#' the fragment and '%' an escape, so these and bytes
    // outside printable ASCII are written as two hex digits. '#' is 0x23, giving digits 2 and 3:
    // "/data/a#1.db" with "immutable=1" becomes "file:/data/a%231.db?immutable=1".
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(path).string()) {
        // Without the unsigned cast a byte such as 0xC3 could be negative and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || byte < 0x20 || byte >= 0x7f) {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// The overload with an error code does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::filesystem::path Companion(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path companion = path;
    // Appends to the whole file name and keeps the extension, as SQLite names its companions:
    // "a.db" has "a.db-wal".
    companion += suffix;
    return companion;
}

}  // namespace

// Opens the file normally, tries a small query, and falls back to an immutable open when only the
// missing shared memory stands in the way. The schema is checked last, on whichever connection
// succeeded.
void AnalyticsStore::OpenReadOnly() {
    if (!Exists(_path))
        throw Error(_path.string() + ": no such file (no analytics have been recorded there)");
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Fail("cannot be opened");
    // Extended codes keep the general code in their low byte, hence the masks with 0xff below:
    // SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff is 8, SQLITE_READONLY.
    sqlite3_extended_result_codes(_db, 1);
    // sqlite3_open_v2 does not read the file yet, so this query is the first to show whether it is
    // a database and can be read here.
    int code = sqlite3_exec(_db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    // A file in WAL mode needs its shared-memory companion, which a reader can only make in a folder it
    // may write to. Without one nobody has the file open (the game makes it), so, with no journal left
    // to replay either, the file is complete as it is and can be read as unchanging.
    const int primary = code & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && !Exists(Companion(_path, "-shm"))) {
        std::error_code error;
        const std::filesystem::path wal = Companion(_path, "-wal");
        // An immutable open ignores the journal, so rows still in it would be silently absent. If
        // the size cannot be read, file_size returns the largest value and the file is refused as
        // well.
        if (Exists(wal) && std::filesystem::file_size(wal, error) > 0)
            throw Error(
                _path.string() +
                ": cannot be read here: its write-ahead journal holds rows and its folder is read-only "
                "(copy the file with its -wal to a folder you may write to)");
        sqlite3_close_v2(_db);
        // Cleared so that the constructor's handler does not close the old connection a second
        // time if building the URI throws.
        _db = nullptr;
        if (sqlite3_open_v2(FileUri(_path, "immutable=1").c_str(), &_db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            Fail("cannot be opened");
        sqlite3_extended_result_codes(_db, 1);
        // Replaces the first result, so the check below judges the connection now in use.
        code = sqlite3_exec(_db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK)
        Fail((code & 0xff) == SQLITE_NOTADB ? "is not an analytics file" : "cannot be read");
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // No value larger than a report's is ever loaded, whatever the file holds.
    sqlite3_limit(_db, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    CheckSchema();
}

// Confirms that 'reports' is an ordinary table with exactly the columns of kColumns, before Read
// selects from it. An object of that name but another kind is refused by what it is, a table of
// another shape by its columns.
void AnalyticsStore::CheckSchema() const {
    Statement kind(_db, "SELECT type, sql FROM sqlite_master WHERE name = 'reports' COLLATE NOCASE");
    if (!kind.Prepared())
        Fail("cannot be read");
    const int code = sqlite3_step(kind.Get());
    if (code == SQLITE_DONE)
        throw Error(_path.string() + ": is not an analytics file (it has no table 'reports')");
    if (code != SQLITE_ROW)
        Fail("cannot be read");
    // A view, or a virtual table, computes its rows, as many and as large as it likes.
    const std::string_view type = ColumnView(kind.Get(), 0);
    // A virtual table also has the type "table", but its SQL begins "CREATE VIRTUAL TABLE". The
    // first 13 characters, "CREATE TABLE ", tell them apart, and a null or shorter text simply
    // fails to match.
    const std::string_view sql = ColumnView(kind.Get(), 1);
    if (!EqualsNoCase(type, "table") || !EqualsNoCase(sql.substr(0, 13), "CREATE TABLE "))
        throw Error(_path.string() + ": is not an analytics file ('reports' is a " +
                    Engine::Excerpt(type, 20) + (EqualsNoCase(type, "table") ? " of another kind" : "") +
                    ", not the game's table)");

    // Unlike table_info, table_xinfo also lists hidden and generated columns. Fields 1, 2 and 6 of
    // its rows are the name, the declared type and the hidden mark.
    Statement columns(_db, "PRAGMA table_xinfo(reports)");
    if (!columns.Prepared())
        Fail("cannot be read");
    size_t count = 0;
    bool same = true;
    int step;
    while ((step = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        // Generated columns (hidden 2 or 3) are computed when read.
        const bool matches = count < std::size(kColumns) &&
                             EqualsNoCase(ColumnView(columns.Get(), 1), kColumns[count].first) &&
                             EqualsNoCase(ColumnView(columns.Get(), 2), kColumns[count].second) &&
                             sqlite3_column_int(columns.Get(), 6) == 0;
        // The walk continues after a mismatch so that the final step code still tells a wrong
        // schema from a failed read. Comparing count with the array's size first keeps extra
        // columns from reading past its end.
        same = same && matches;
        ++count;
    }
    if (step != SQLITE_DONE)
        Fail("cannot be read");
    // The count is needed besides the matches: a table with just the first eight columns matches
    // in each of them but has 8 instead of 9.
    if (!same || count != std::size(kColumns)) {
        std::string expected;
        for (const auto& [name, declared] : kColumns)
            expected += (expected.empty() ? "" : ", ") + std::string(name) + " " + declared;
        throw Error(_path.string() +
                    ": is not an analytics file (its table 'reports' does not have the columns " + expected +
                    ")");
    }
}

AnalyticsStore::~AnalyticsStore() {
    sqlite3_finalize(_insert);
    sqlite3_close_v2(_db);
}

// Always throws. The reason comes from the connection's latest error, so call it right after the
// call that failed, before another one on _db replaces that error.
void AnalyticsStore::Fail(const std::string& what) const {
    std::string message = _path.string() + ": " + what;
    if (_db != nullptr)
        message += ": " + Engine::DescribeSqliteError(_db, sqlite3_extended_errcode(_db), _path);
    throw Error(message);
}

void AnalyticsStore::Append(const AnalyticsRow& row) {
    if (_insert == nullptr)
        throw Error(_path.string() + ": opened for reading only");
    sqlite3_reset(_insert);
    sqlite3_clear_bindings(_insert);
    // Time and event bypass BindText because their columns are NOT NULL: an empty one is stored as
    // empty text, where a null would make the insert fail.
    sqlite3_bind_text(_insert, 1, row.time.data(), static_cast<int>(row.time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 2, row.event.data(), static_cast<int>(row.event.size()), SQLITE_TRANSIENT);
    BindText(_insert, 3, row.tag);
    BindNumber(_insert, 4, row.level);
    BindNumber(_insert, 5, row.stage);
    BindNumber(_insert, 6, row.score);
    BindText(_insert, 7, row.info);
    BindText(_insert, 8, row.place);
    const int code = sqlite3_step(_insert);
    // Resets before the result is judged, so a failed insert does not leave the statement active.
    // The code was saved first, and the message is made from it.
    sqlite3_reset(_insert);
    if (code != SQLITE_DONE)
        throw Error(_path.string() +
                    ": a report could not be stored: " + Engine::DescribeSqliteError(_db, code, _path));
}

std::vector<AnalyticsRow> AnalyticsStore::ReadAll() const {
    std::vector<AnalyticsRow> rows;
    // One refused row abandons the whole list; use Read to keep the good rows and hear about the
    // bad ones.
    Read([&rows](const AnalyticsRow& row) { rows.push_back(row); },
         [this](int64_t id, const std::string& why) {
             throw Error(_path.string() + ": row id " + std::to_string(id) + ": " + why);
         });
    return rows;
}

// Steps through the rows and remembers the last id handled, so that the select can be restarted
// behind a row SQLite will not load. An exception thrown by a callback ends the reading, and both
// statements are finalized on the way out.
void AnalyticsStore::Read(const std::function<void(const AnalyticsRow&)>& row,
                          const std::function<void(int64_t id, const std::string& why)>& refused,
                          int64_t maxRows) const {
    Statement select(_db, kSelect);
    Statement next(_db, kNextId);
    if (!select.Prepared() || !next.Prepared())
        throw Error(_path.string() + ": cannot be read: " +
                    Engine::DescribeSqliteError(_db, sqlite3_extended_errcode(_db), _path));
    auto fail = [this](int code) {
        throw Error(_path.string() + ": cannot be read: " + Engine::DescribeSqliteError(_db, code, _path));
    };
    // Starts far below 1, the first id AUTOINCREMENT gives, so rows with negative ids are read
    // too.
    int64_t last = std::numeric_limits<int64_t>::min();
    int64_t seen = 0;
    sqlite3_bind_int64(select.Get(), 1, last);
    for (;;) {
        const int code = sqlite3_step(select.Get());
        if (code == SQLITE_DONE)
            return;
        // Refused rows count as well. With maxRows 2 and three rows, two are delivered and the
        // third step throws; with exactly two rows, SQLITE_DONE returns first.
        if (++seen > maxRows)
            throw Error(_path.string() + ": holds more than " + std::to_string(maxRows) +
                        " rows; only the first were read");
        if (code == SQLITE_ROW) {
            // Noted before the columns are read, both for the refusal message and as the place to
            // resume if the next step fails.
            last = sqlite3_column_int64(select.Get(), 0);
            RowReader reader(select.Get());
            AnalyticsRow report;
            report.time = reader.Text(1, "time", true);
            report.event = reader.Text(2, "event", true);
            report.tag = reader.Text(3, "tag", false);
            report.level = reader.Number(4, "level");
            report.stage = reader.Number(5, "stage");
            report.score = reader.Number(6, "score");
            report.info = reader.Text(7, "info", false);
            report.place = reader.Text(8, "place", false);
            if (reader.Problem().empty())
                row(report);
            else
                refused(last, reader.Problem());
            continue;
        }
        // SQLITE_TOOBIG comes from the length limit set in OpenReadOnly and concerns a single row,
        // so reading can continue. Other codes end it.
        if ((code & 0xff) != SQLITE_TOOBIG)
            fail(code);
        // The next row holds a value past the limit: refuse it by its id, and go on after it.
        sqlite3_reset(next.Get());
        sqlite3_bind_int64(next.Get(), 1, last);
        const int found = sqlite3_step(next.Get());
        // Finding no further row means there is nothing to skip, so the select's own error is
        // reported, since SQLITE_DONE would explain nothing.
        if (found != SQLITE_ROW)
            fail(found == SQLITE_DONE ? code : found);
        last = sqlite3_column_int64(next.Get(), 0);
        refused(last, "a value is longer than " + std::to_string(MaxValueBytes) + " bytes");
        // SQLite refuses to bind to a statement that has been stepped and not reset. If row 4 was
        // the last one read and row 5 is too large, 5 is refused and the select starts again with
        // id > 5.
        sqlite3_reset(select.Get());
        sqlite3_bind_int64(select.Get(), 1, last);
    }
}

}  // namespace Services

namespace Services {

// The store's constructor does the opening, so a file that cannot be used throws here and a
// returned sink is ready for Append.
std::unique_ptr<IAnalyticsSink> OpenAnalyticsSink(const std::filesystem::path& dataDirectory) {
    return std::make_unique<AnalyticsStore>(dataDirectory / AnalyticsStore::FileName,
                                            AnalyticsStore::Mode::ReadWrite);
}

}  // namespace Services
