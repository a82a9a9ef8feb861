#pragma once
// Words for why an SQLite file could not be used, shared by the stores over SQLite: what stands at the
// path when it is not a file, and the error SQLite gave with the system's reason where it has one, so
// a full disk reads "No space left on device" rather than a bare "disk I/O error". Native builds only.

#include <filesystem>
#include <string>

struct sqlite3;

namespace Engine {

// "is a directory", "is a named pipe", "is a device", "is a socket" or "is not a regular file" for
// what stands at path (links followed); empty for a regular file or nothing at all.
std::string DescribeNonRegularFile(const std::filesystem::path& path);

// SQLite's message for the connection's last error (or for code, without a connection), led by the
// system's reason when the error came from the file system: "No space left on device (disk I/O
// error, code 4874)". A write that failed on a file system with no room left says so even where the
// system's reason was lost.
std::string DescribeSqliteError(sqlite3* db, int code, const std::filesystem::path& file);

}  // namespace Engine
