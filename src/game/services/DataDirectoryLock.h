#pragma once
// Keeps a data directory to one running game: an advisory lock (flock) on the file "mergeway.lock" in
// it, taken at start and held for the game's whole life. Two games on one folder would interleave
// their writes to one progress sequence; the second one refuses to start instead. The system drops
// the lock when the process ends, however it ends (a crash or a kill included), so a stale lock file
// never keeps a later game out. Other tools (mergeway-tool analytics) only read and take no lock.

#include <filesystem>
#include <stdexcept>

namespace Services {

class DataDirectoryLock {
public:
    static constexpr const char* FileName = "mergeway.lock";

    // Another game holds the directory.
    struct InUse : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // The lock file cannot be made or locked (no such folder, no permission).
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Creates the directory when missing, then takes the lock without waiting; throws InUse or Error,
    // each naming the folder.
    explicit DataDirectoryLock(const std::filesystem::path& directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    int _fd = -1;
};

}  // namespace Services
