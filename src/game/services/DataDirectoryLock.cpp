/*
 * Takes an exclusive lock on a file in the data folder and holds it through an open descriptor
 * until destruction. The constructor either ends with the lock held or throws.
 */
#include "game/services/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Services {

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory) {
    const std::string folder = "'" + directory.string() + "'";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        throw Error("cannot create the data folder " + folder + ": " + error.message());
    const std::filesystem::path file = directory / FileName;
    // Close-on-exec: a program the game starts (the browser for a link) must not keep the lock.
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        throw Error("cannot open the lock file '" + file.string() + "': " + std::strerror(errno));
    int result = 0;
    do {
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; a call interrupted by a signal
        // is tried again.
        result = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    // Saved first, since close may change errno. The destructor does not run when a constructor
    // throws, so the descriptor is closed here.
    const int cause = errno;
    ::close(_fd);
    _fd = -1;
    if (cause == EWOULDBLOCK)
        throw InUse("the data folder " + folder +
                    " is in use by another running game; close that game first, or pass another --data-dir");
    throw Error("cannot lock '" + file.string() + "': " + std::strerror(cause));
}

// Closing the descriptor gives up the lock; the file itself stays for the next start.
DataDirectoryLock::~DataDirectoryLock() {
    if (_fd >= 0)
        ::close(_fd);
}

}  // namespace Services
