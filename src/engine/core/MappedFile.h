#pragma once
// A whole file mapped read-only into memory: its bytes are paged in from the file as they are read and
// shared with every other process that maps it, so a large file that is only partly read (a font
// collection of which a few glyphs are drawn) costs the pages touched rather than a heap copy of all of
// it. Move-only; the mapping ends with the object.

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace Engine {

class MappedFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MappedFile {
public:
    // Maps the file (MappedFileError when it cannot be opened or mapped). An empty file maps to no bytes.
    explicit MappedFile(const std::filesystem::path& path);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const unsigned char> Bytes() const { return {_data, _size}; }
    const unsigned char* Data() const { return _data; }
    std::size_t Size() const { return _size; }

private:
    void Release() noexcept;

    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
};

}  // namespace Engine
