/*
 * Turns a path or an SQLite result code into words for the stores' error messages. The path check
 * only looks at the file type, while the error text joins SQLite's message with an operating
 * system reason when the code's family concerns files.
 */
#include "engine/store/SqliteFailure.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <sqlite3.h>
#include <sys/statvfs.h>

namespace Engine {

namespace fs = std::filesystem;

std::string DescribeNonRegularFile(const fs::path& path) {
    // With the error_code overload a failed lookup does not throw; a type of none gives the empty
    // text.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    switch (status.type()) {
        case fs::file_type::regular:
        case fs::file_type::not_found:
        case fs::file_type::none:
            return "";
        case fs::file_type::directory:
            return "is a directory";
        case fs::file_type::fifo:
            return "is a named pipe";
        case fs::file_type::character:
        case fs::file_type::block:
            return "is a device";
        case fs::file_type::socket:
            return "is a socket";
        default:
            return "is not a regular file";
    }
}

namespace {

bool IsFileSystemError(int code) {
    // The low byte of an extended code is its primary code: 4874 & 0xff is 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
}

// True when the file system that holds file has no block left for an ordinary writer.
bool NoRoomLeft(const fs::path& file) {
    // A bare file name has no parent, so the current directory is measured.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct statvfs space {};
    return statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0;
}

}  // namespace

std::string DescribeSqliteError(sqlite3* db, int code, const fs::path& file) {
    const std::string sqliteText = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string reason;
    if (IsFileSystemError(code)) {
        const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
        // Free space is consulted only when no system error was kept or the code is plain
        // SQLITE_FULL.
        if (systemError == ENOSPC || ((systemError == 0 || code == SQLITE_FULL) && NoRoomLeft(file)))
            reason = std::strerror(ENOSPC);
        else if (systemError != 0)
            reason = std::strerror(systemError);
    }
    const std::string codeText = "code " + std::to_string(code);
    if (reason.empty())
        return sqliteText + " (" + codeText + ")";
    return reason + " (" + sqliteText + ", " + codeText + ")";
}

}  // namespace Engine
