/*
 * Opens a regular file, maps all of it read-only and closes the descriptor, leaving the object
 * with just a pointer and a length. Those two change together: either both describe a live
 * mapping, or they are null and zero, which is what an empty file, a moved-from object and a
 * released one share.
 */
#include "engine/core/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const char* what, int error) {
    throw MappedFileError("cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(path, "open", errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISREG(status.st_mode) ? errno : EINVAL;
        ::close(fd);
        Fail(path, "map", error);
    }
    _size = static_cast<std::size_t>(status.st_size);
    // mmap rejects a length of zero, so an empty file keeps the null pointer and is still a
    // success.
    if (_size > 0) {
        void* mapped = ::mmap(nullptr, _size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            // Saved first, since close may overwrite errno.
            const int error = errno;
            ::close(fd);
            Fail(path, "map", error);
        }
        _data = static_cast<const unsigned char*>(mapped);
    }
    // The mapping keeps the file's pages; the descriptor is not needed any more.
    ::close(fd);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test, self-assignment would unmap the very bytes it is meant to keep.
    if (this != &other) {
        Release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    Release();
}

void MappedFile::Release() noexcept {
    if (_data != nullptr)
        ::munmap(const_cast<unsigned char*>(_data), _size);
    _data = nullptr;
    _size = 0;
}

}  // namespace Engine
