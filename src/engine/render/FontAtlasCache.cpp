/*
 * Keeps baked glyph fields in memory and mirrors them in one binary file whose name is a hash of
 * the font and bake settings. The constructor picks the file and loads it through Read; Find and
 * Add then work on the map alone, and nothing reaches the disk until Save is called. The file
 * holds the magic, version and count, then per glyph five 32-bit words and its pixels, then a
 * 16-byte checksum. Put and Reader must agree on that layout, as must Save and Read.
 */
#include "engine/render/FontAtlasCache.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "engine/core/Hash128.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'M', 'W', 'G', 'F'};
// The version goes into both the file name's hash and the header, so raising it after a format
// change makes older files simply not be found.
constexpr int32_t kVersion = 1;
constexpr std::size_t kHashSize = 16;
// Bounding each side keeps the pixel count at or below 4096 * 4096 = 16777216, so width * height
// cannot overflow in Read.
constexpr int kLargestField = 4096;
constexpr std::uintmax_t kLargestFile = 64u << 20;

// Writes the lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00. Going
// through uint32_t makes negative offsets well defined, so -4 becomes FC FF FF FF.
void Put(std::string& out, int32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// Reads little-endian words from a byte range, answering false past its end.
class Reader {
public:
    // Only a reference to the bytes is kept, so they must outlive the reader.
    Reader(const std::string& bytes, std::size_t end) : _bytes(bytes), _end(end) {}
    bool Get(int32_t& value) {
        // _at stays at or below _end, so this subtraction cannot wrap, whereas adding a large
        // count to _at could.
        if (_end - _at < 4)
            return false;
        uint32_t word = 0;
        // The cast to uint8_t stops a signed char such as FC from spreading its sign bit over the
        // higher bytes.
        for (int i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(static_cast<uint8_t>(_bytes[_at + static_cast<std::size_t>(i)]))
                    << (8 * i);
        value = static_cast<int32_t>(word);
        _at += 4;
        return true;
    }
    bool Get(std::vector<uint8_t>& pixels, std::size_t count) {
        if (_end - _at < count)
            return false;
        pixels.assign(_bytes.begin() + static_cast<std::ptrdiff_t>(_at),
                      _bytes.begin() + static_cast<std::ptrdiff_t>(_at + count));
        _at += count;
        return true;
    }
    bool AtEnd() const { return _at == _end; }

private:
    const std::string& _bytes;
    std::size_t _end;
    std::size_t _at = 0;
};

// Emits two 8-byte halves, low half first and each lowest byte first, which makes up the kHashSize
// bytes that Read cuts off the end.
std::string Checksum(std::string_view bytes) {
    const Hash128 hash = Hash128::Compute(bytes);
    std::string out;
    for (uint64_t half : {hash.low64, hash.high64})
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>(half >> (8 * i)));
    return out;
}

}  // namespace

FontAtlasCache::FontAtlasCache(fs::path directory, const std::string& fontPath, int faceIndex, int bakeHeight,
                               int padding, int onEdge) {
    std::error_code error;
    // The error_code overloads report a missing font through their return values instead of
    // throwing, so a key is still formed.
    const std::uintmax_t size = fs::file_size(fontPath, error);
    // The clock's tick count is __int128 in the web toolchain's library, which to_string does not take.
    const auto modified =
        static_cast<long long>(fs::last_write_time(fontPath, error).time_since_epoch().count());
    Hash128Builder key;
    key.Append(std::string_view(kMagic, 4)).Append(kVersion).Append(fontPath);
    key.Append(std::to_string(size)).Append(std::to_string(modified));
    key.Append(faceIndex).Append(bakeHeight).Append(padding).Append(onEdge);
    _file = std::move(directory) / (key.Digest().ToString() + ".glyphs");
    if (fs::exists(_file, error))
        _opened = Read() ? State::Loaded : State::Corrupt;
    if (_opened == State::Corrupt) {
        // Read may have stored some glyphs before it met the bad part, so those are dropped too.
        _fields.clear();
        _changed = true;  // the next save replaces the bad file
    }
}

bool FontAtlasCache::Read() {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(_file, error);
    // The smallest valid file is 4 + 8 + 16 = 28 bytes. Both limits are checked before the size is
    // used for an allocation.
    if (error || size > kLargestFile || size < sizeof kMagic + 8 + kHashSize)
        return false;
    std::ifstream in(_file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return false;
    const std::size_t body = bytes.size() - kHashSize;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        Checksum(std::string_view(bytes).substr(0, body)) != bytes.substr(body))
        return false;
    Reader reader(bytes, body);
    // The reader starts at byte 0, so the magic is read once more just to step past it.
    int32_t magic = 0, version = 0, count = 0;
    if (!reader.Get(magic) || !reader.Get(version) || version != kVersion || !reader.Get(count) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t codepoint = 0;
        Field field;
        if (!reader.Get(codepoint) || !reader.Get(field.width) || !reader.Get(field.height) ||
            !reader.Get(field.xOffset) || !reader.Get(field.yOffset))
            return false;
        if (field.width < 0 || field.height < 0 || field.width > kLargestField ||
            field.height > kLargestField)
            return false;
        if (!reader.Get(field.pixels,
                        static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height)))
            return false;
        _fields.insert_or_assign(static_cast<char32_t>(codepoint), std::move(field));
    }
    // Leftover bytes mean the count and the contents disagree, which makes the file corrupt.
    return reader.AtEnd();
}

const FontAtlasCache::Field* FontAtlasCache::Find(char32_t codepoint) const {
    auto found = _fields.find(codepoint);
    return found == _fields.end() ? nullptr : &found->second;
}

void FontAtlasCache::Add(char32_t codepoint, Field field) {
    _fields.insert_or_assign(codepoint, std::move(field));
    _changed = true;
}

bool FontAtlasCache::Save() {
    if (!_changed)
        return true;
    std::string bytes(kMagic, sizeof kMagic);
    Put(bytes, kVersion);
    Put(bytes, static_cast<int32_t>(_fields.size()));
    // The map iterates in codepoint order, so the same fields give the same bytes. A field of 32
    // by 42 takes 20 + 1344 = 1364 bytes.
    for (const auto& [codepoint, field] : _fields) {
        for (int32_t value :
             {static_cast<int32_t>(codepoint), field.width, field.height, field.xOffset, field.yOffset})
            Put(bytes, value);
        bytes.append(field.pixels.begin(), field.pixels.end());
    }
    bytes += Checksum(bytes);

    std::error_code error;
    fs::create_directories(_file.parent_path(), error);
    // The process id keeps two processes from writing the same temporary, and staying in the same
    // directory lets the rename replace the old file in one step.
    const fs::path temporary = _file.string() + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush brings out write errors that buffering would hide. The enclosing block then
        // closes the stream before the rename.
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, _file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    // Cleared only after the rename succeeds, so a failed save is attempted again on the next
    // call.
    _changed = false;
    return true;
}

}  // namespace Engine
