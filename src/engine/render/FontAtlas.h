#pragma once
// One font face and the atlas of its glyphs, baked on demand as signed distance fields with
// stb_truetype, so text stays sharp at any size. Text is laid out here (lines, advances, kerning) in
// units of the font size: a size of 1 is one line from descender to ascender. Headless: the atlas is a
// single-channel bitmap in memory whose revision changes whenever glyphs are added; the renderer
// uploads it as a texture.
//
// Use FontLibrary to get atlases by font name; construct one directly for a font file of your own.
// A collection (.ttc) holds several faces: pick one with faceIndex. The font file is mapped, not read
// into memory, and must stay unchanged while the atlas lives. Given a cache directory, the atlas takes
// the fields it needs from a FontAtlasCache file there and saves the ones it baked when it is destroyed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MappedFile.h"
#include "engine/core/Vector.h"
#include "engine/render/FontAtlasCache.h"

struct stbtt_fontinfo;

namespace Engine {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FontAtlas {
public:
    // A glyph as laid out: its box relative to the pen on the baseline (y up), in font-size units, and
    // where its distance field sits in the atlas (pixels). Glyphs without ink (a space) have an empty box.
    struct Glyph {
        int glyphIndex = 0;  // 0: the font lacks the character (its "missing" box is drawn)
        float advance = 0;
        Vector2 boxMin, boxMax;
        int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
    };

    // One glyph placed by Layout: its corners in font-size units scaled by the size asked for, y up
    // from the first line's baseline. uvMin is the atlas coordinate at its top-left corner
    // (min.x, max.y) and uvMax the one at its bottom-right corner (max.x, min.y).
    struct Quad {
        Vector2 min, max;
        Vector2 uvMin, uvMax;
        int line = 0;
    };

    struct TextLayout {
        std::vector<Quad> quads;
        std::vector<float> lineWidths;  // each line's advance
        float width = 0;                // the widest line's advance
        int lineCount = 0;
        float lineHeight = 0;
    };

    // Reads the font file (FontError when it cannot be read or holds no such face).
    static constexpr int kDefaultBakeHeight = 48;
    static constexpr int kDefaultAtlasWidth = 1024;
    explicit FontAtlas(const std::string& path, int faceIndex = 0, int bakePixelHeight = kDefaultBakeHeight,
                       int atlasWidth = kDefaultAtlasWidth, const std::filesystem::path& cacheDirectory = {});
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::string& Path() const { return _path; }

    // A layout-only atlas measures and places glyphs exactly as a baking one does but bakes no field
    // and leaves the atlas empty (every glyph at its corner): for a run that lays text out and never
    // draws it. Set before the first glyph (std::logic_error after).
    void SetLayoutOnly(bool layoutOnly);
    bool LayoutOnly() const { return _layoutOnly; }

    // Whether the font has a glyph of its own for the character.
    bool HasGlyph(char32_t codepoint) const;
    // The glyph, baked into the atlas on first use.
    const Glyph& GetGlyph(char32_t codepoint);

    // Lays out UTF-8 text ('\n' starts a new line) at the given size, every line starting at x = 0.
    TextLayout Layout(std::string_view utf8, float size);
    // The widest line's width at that size.
    float MeasureWidth(std::string_view utf8, float size);

    // Font metrics in font-size units.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }  // negative: below the baseline
    float LineHeight() const { return _ascent - _descent + _lineGap; }
    // Height of capital letters and digits above the baseline, for centring numbers.
    float CapHeight() const { return _capHeight; }

    // The atlas: one byte per pixel (distance field, 128 on the outline), rows top first.
    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }
    uint64_t Revision() const { return _revision; }
    std::size_t GlyphCount() const { return _glyphs.size(); }
    // Glyphs whose fields came from the cache file rather than being baked.
    std::size_t CachedGlyphCount() const { return _cachedGlyphs; }

    // Distance-field parameters the text shader needs: the field's value on the outline (0..1) and how
    // far, in field units per atlas pixel, it falls off.
    static constexpr int kPadding = 6;
    static constexpr int kOnEdge = 128;

private:
    struct FontInfoDeleter {
        void operator()(stbtt_fontinfo* info) const;
    };

    Glyph Bake(char32_t codepoint);
    // Sets a glyph's atlas place and its box from a field's size and offsets (stb_truetype's, y down).
    void Place(Glyph& glyph, int x, int y, int width, int height, int xOffset, int yOffset) const;
    // A free spot of the given size in the atlas, growing it when full (FontError past its largest size).
    void Reserve(int width, int height, int& x, int& y);
    Vector2 AtlasUv(int x, int y) const;

    std::string _path;
    std::optional<MappedFile> _fontFile;  // mapped, not read: only the glyphs drawn are paged in
    std::unique_ptr<stbtt_fontinfo, FontInfoDeleter> _info;
    float _scale = 0;  // font units to atlas pixels
    int _bakeHeight;
    float _ascent = 0, _descent = 0, _lineGap = 0, _capHeight = 0;

    std::unordered_map<char32_t, Glyph> _glyphs;
    int _atlasWidth;
    int _atlasHeight;
    std::vector<uint8_t> _atlas;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    uint64_t _revision = 1;
    std::optional<FontAtlasCache> _cache;
    std::size_t _cachedGlyphs = 0;
    bool _layoutOnly = false;
};

}  // namespace Engine
