#pragma once
// Baked glyph distance fields of one font face at one bake size, kept in a file so that a start draws
// from what an earlier start baked instead of baking it again. The file's name is a hash of everything
// the fields depend on (the font file's path, size and modification time, the face, the bake height,
// the field parameters and this format's version), so a changed font or setting opens another file.
// The file ends with a hash of all that comes before it: a cut or altered file is ignored and
// rewritten on the next save, never drawn from.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class FontAtlasCache {
public:
    // One glyph's field as stb_truetype bakes it (offsets from the pen, y down); an empty one has no ink.
    struct Field {
        int width = 0, height = 0, xOffset = 0, yOffset = 0;
        std::vector<uint8_t> pixels;  // width * height bytes, rows top first
        bool operator==(const Field&) const = default;
    };
    enum class State { Missing, Loaded, Corrupt };

    // Reads the file for this face from `directory` when there is one. Never throws for the file's
    // state: a missing or unreadable directory only means nothing is cached.
    FontAtlasCache(std::filesystem::path directory, const std::string& fontPath, int faceIndex,
                   int bakeHeight, int padding, int onEdge);

    State Opened() const { return _opened; }
    const std::filesystem::path& File() const { return _file; }

    const Field* Find(char32_t codepoint) const;
    void Add(char32_t codepoint, Field field);

    // Writes the file (to a temporary beside it, then renamed over it) when fields were added since it
    // was read. False when it cannot be written; the cache is then kept for the next try.
    bool Save();

private:
    bool Read();

    std::filesystem::path _file;
    std::map<char32_t, Field> _fields;
    State _opened = State::Missing;
    bool _changed = false;
};

}  // namespace Engine
