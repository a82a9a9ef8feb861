/*
 * Turns a mapped font file into metrics, glyph boxes and a bitmap of distance fields that fills up
 * as characters are asked for. Layout and GetGlyph lead to Bake, which takes a field from the
 * cache or has stb_truetype compute it, finds room through Reserve, copies the pixels and records
 * the box through Place. Glyphs keep their atlas place in pixels, while texture coordinates are
 * divided by the current atlas size. Quads laid out before the atlas grew therefore no longer
 * match it and must be laid out again.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace Engine {

namespace {

// Doubling from 128 passes through 256, 512, 1024 and 2048 and ends at exactly 4096; the next
// doubling is refused in Reserve.
constexpr int kMaxAtlasHeight = 4096;
// A game draws a few dozen glyphs per font (digits, a caption): two shelves of them. The atlas doubles
// its height when it fills up.
constexpr int kStartAtlasHeight = 128;

}  // namespace

// The deleter is defined here because the header only forward-declares stbtt_fontinfo, and delete
// needs the complete type.
void FontAtlas::FontInfoDeleter::operator()(stbtt_fontinfo* info) const {
    delete info;
}

FontAtlas::FontAtlas(const std::string& path, int faceIndex, int bakePixelHeight, int atlasWidth,
                     const std::filesystem::path& cacheDirectory)
    : _path(path),
      _bakeHeight(bakePixelHeight),
      _atlasWidth(atlasWidth),
      _atlasHeight(std::min(atlasWidth, kStartAtlasHeight)) {
    if (bakePixelHeight < 8 || atlasWidth < 64)
        throw std::invalid_argument("a font atlas needs a bake height of 8 pixels and a width of 64 or more");
    try {
        _fontFile.emplace(path);
    } catch (const MappedFileError&) {
        throw FontError("cannot open the font file " + path);
    }
    // stb_truetype trusts the tables it reads: anything shorter than a font's header is not a font.
    constexpr std::size_t kSmallestFont = 12;
    if (_fontFile->Size() == 0)
        throw FontError("the font file " + path + " is empty");
    if (_fontFile->Size() < kSmallestFont)
        throw FontError("the font file " + path + " is not a font stb_truetype can read");
    const unsigned char* data = _fontFile->Data();
    // stb_truetype answers -1 for an index the file does not hold; a file with a single font has
    // only face 0. Negative indices skip the call and take the same error path.
    const int offset = faceIndex < 0 ? -1 : stbtt_GetFontOffsetForIndex(data, faceIndex);
    if (offset < 0)
        throw FontError("the font file " + path + " has no face " + std::to_string(faceIndex));
    // stbtt_InitFont keeps the data pointer instead of copying the font, so _fontFile has to stay
    // mapped for as long as _info is used.
    _info.reset(new stbtt_fontinfo{});
    if (stbtt_InitFont(_info.get(), data, offset) == 0)
        throw FontError("the font file " + path + " is not a font stb_truetype can read");

    // The scale makes ascent minus descent equal the bake height. With ascent 1900, descent -500
    // and a bake height of 48, _scale is 48 / 2400 = 0.02 and toSize is 1 / 2400, giving _ascent
    // 0.79 and _descent -0.21, which are exactly 1 apart.
    _scale = stbtt_ScaleForPixelHeight(_info.get(), static_cast<float>(_bakeHeight));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(_info.get(), &ascent, &descent, &lineGap);
    const float toSize = _scale / static_cast<float>(_bakeHeight);
    _ascent = static_cast<float>(ascent) * toSize;
    _descent = static_cast<float>(descent) * toSize;
    _lineGap = static_cast<float>(lineGap) * toSize;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetCodepointBox(_info.get(), 'H', &x0, &y0, &x1, &y1) != 0)
        _capHeight = static_cast<float>(y1) * toSize;
    else
        _capHeight = _ascent * 0.7f;
    // Zero is the field's value for "far outside the outline", so unused atlas space reads as
    // empty.
    _atlas.assign(static_cast<std::size_t>(_atlasWidth) * static_cast<std::size_t>(_atlasHeight), 0);
    if (!cacheDirectory.empty())
        _cache.emplace(cacheDirectory, path, faceIndex, _bakeHeight, kPadding, kOnEdge);
}

FontAtlas::~FontAtlas() {
    if (!_cache)
        return;
    // A cache that cannot be written costs the next start its baking, never this run its end.
    try {
        // Save returns true without writing when no field was added. The catch matters because a
        // destructor is noexcept by default, and an escaping exception would end the program.
        if (!_cache->Save())
            Log::Warning("cannot write the glyph cache " + _cache->File().string());
    } catch (const std::exception&) {
    }
}

void FontAtlas::SetLayoutOnly(bool layoutOnly) {
    // Layout-only glyphs all sit at (0, 0) with no pixels behind them, so they must not share
    // _glyphs with baked ones.
    if (!_glyphs.empty())
        throw std::logic_error("a font atlas is made layout-only before its first glyph");
    _layoutOnly = layoutOnly;
}

bool FontAtlas::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint)) != 0;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint) {
    auto found = _glyphs.find(codepoint);
    // Bake runs before the insertion, so if it throws nothing is stored and the next call tries
    // again. The returned reference outlives later insertions, since an unordered_map does not
    // move its elements when it rehashes.
    if (found == _glyphs.end())
        found = _glyphs.emplace(codepoint, Bake(codepoint)).first;
    return found->second;
}

FontAtlas::Glyph FontAtlas::Bake(char32_t codepoint) {
    Glyph glyph;
    glyph.glyphIndex = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    const float toSize = 1.0f / static_cast<float>(_bakeHeight);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(_info.get(), glyph.glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * _scale * toSize;

    if (_layoutOnly) {
        // The box stb_truetype's field would have (its ink box grown by the padding), without the field.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(_info.get(), glyph.glyphIndex, _scale, _scale, 0, 0, &x0, &y0, &x1,
                                        &y1);
        // These are the conditions under which stbtt_GetGlyphSDF returns no field, so both modes
        // agree on which glyphs are blank. An ink box 20 by 30 at (2, -30) becomes a field of 32
        // by 42 at (-4, -36).
        if (_scale == 0 || x0 == x1 || y0 == y1)
            return glyph;  // no ink: a space
        Place(glyph, 0, 0, x1 - x0 + 2 * kPadding, y1 - y0 + 2 * kPadding, x0 - kPadding, y0 - kPadding);
        return glyph;
    }
    FontAtlasCache::Field baked;
    const FontAtlasCache::Field* field = _cache ? _cache->Find(codepoint) : nullptr;
    if (field != nullptr) {
        ++_cachedGlyphs;
    } else {
        // The field falls by 128 / 6, about 21.3, per atlas pixel: 128 on the outline, 64 three
        // pixels outside and 0 at the padding's edge.
        unsigned char* pixels = stbtt_GetGlyphSDF(_info.get(), _scale, glyph.glyphIndex, kPadding, kOnEdge,
                                                  static_cast<float>(kOnEdge) / kPadding, &baked.width,
                                                  &baked.height, &baked.xOffset, &baked.yOffset);
        if (pixels == nullptr)
            baked = {};  // no ink: a space
        else
            baked.pixels.assign(pixels, pixels + static_cast<std::size_t>(baked.width) *
                                                     static_cast<std::size_t>(baked.height));
        stbtt_FreeSDF(pixels, nullptr);
        // Add takes its field by value, so baked stays intact for the copy into the atlas below.
        // Blank fields are stored too, which spares the next start from asking stb_truetype again.
        if (_cache)
            _cache->Add(codepoint, baked);
        field = &baked;
    }
    if (field->pixels.empty())
        return glyph;
    const int width = field->width, height = field->height;
    const int xOffset = field->xOffset, yOffset = field->yOffset;
    int x = 0, y = 0;
    // Reserve may resize _atlas, so pointers into it can only be taken afterwards.
    Reserve(width, height, x, y);
    // Rows are copied one at a time because the atlas's rows are _atlasWidth bytes apart and the
    // field's only width. In an atlas 1024 wide, a field at (1, 62) starts at byte 62 * 1024 + 1 =
    // 63489.
    for (int row = 0; row < height; ++row) {
        std::memcpy(&_atlas[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(_atlasWidth) +
                            static_cast<std::size_t>(x)],
                    field->pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    }
    ++_revision;
    Place(glyph, x, y, width, height, xOffset, yOffset);
    return glyph;
}

// With a bake height of 48, a field of 32 by 42 at offset (-4, -36) gets boxMin (-0.083, -0.125)
// and boxMax (0.583, 0.75): the negated bottom edge becomes the minimum.
void FontAtlas::Place(Glyph& glyph, int x, int y, int width, int height, int xOffset, int yOffset) const {
    const float toSize = 1.0f / static_cast<float>(_bakeHeight);
    glyph.atlasX = x;
    glyph.atlasY = y;
    glyph.atlasWidth = width;
    glyph.atlasHeight = height;
    // stb_truetype measures y downwards from the baseline; boxes here measure it upwards.
    glyph.boxMin = {static_cast<float>(xOffset) * toSize, -static_cast<float>(yOffset + height) * toSize};
    glyph.boxMax = {static_cast<float>(xOffset + width) * toSize, -static_cast<float>(yOffset) * toSize};
}

void FontAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width + 2 > _atlasWidth)
        throw FontError("a glyph of " + _path + " is wider than its atlas");
    // Shelves of glyphs, left to right, one pixel apart so that filtering never reaches a neighbour.
    if (_shelfX + width + 1 > _atlasWidth) {
        _shelfY += _shelfHeight + 1;
        _shelfX = 1;
        _shelfHeight = 0;
    }
    // Fields 60 high put shelves at y = 1, 62 and 123. The second needs 123 rows and fits in 128;
    // the third needs 184 and doubles the height to 256. The width stays fixed, so resize only
    // appends rows and existing glyphs keep their pixel positions.
    while (_shelfY + height + 1 > _atlasHeight) {
        if (_atlasHeight * 2 > kMaxAtlasHeight)
            throw FontError("the glyph atlas of " + _path + " is full");
        _atlasHeight *= 2;
        _atlas.resize(static_cast<std::size_t>(_atlasWidth) * static_cast<std::size_t>(_atlasHeight), 0);
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + 1;
    _shelfHeight = std::max(_shelfHeight, height);
}

// Growth changes the result for the same pixel: y = 62 is 0.484 in an atlas 128 high and 0.242 in
// one 256 high.
Vector2 FontAtlas::AtlasUv(int x, int y) const {
    return {static_cast<float>(x) / static_cast<float>(_atlasWidth),
            static_cast<float>(y) / static_cast<float>(_atlasHeight)};
}

FontAtlas::TextLayout FontAtlas::Layout(std::string_view utf8, float size) {
    const std::u32string text = Utf8::Decode(utf8);
    // Bake first: baking may grow the atlas, which moves every texture coordinate.
    for (char32_t codepoint : text) {
        if (codepoint != U'\n')
            GetGlyph(codepoint);
    }
    TextLayout layout;
    layout.lineHeight = LineHeight() * size;
    // Empty text has zero lines and no widths; returning here also keeps max_element below from
    // seeing an empty range.
    if (text.empty())
        return layout;
    layout.lineCount = 1;
    const float kernScale = _scale / static_cast<float>(_bakeHeight);
    float penX = 0, baseline = 0;
    int previous = -1;
    for (char32_t codepoint : text) {
        if (codepoint == U'\n') {
            layout.lineWidths.push_back(penX * size);
            penX = 0;
            baseline -= LineHeight();
            previous = -1;
            ++layout.lineCount;
            continue;
        }
        // The first loop has baked every character except newlines, so at() finds the glyph and
        // the atlas size stays put while coordinates are computed.
        const Glyph& glyph = _glyphs.at(codepoint);
        // -1 marks the start of a line, so no kerning reaches across a newline. Index 0, the
        // missing glyph, still counts as a predecessor.
        if (previous >= 0)
            penX += static_cast<float>(stbtt_GetGlyphKernAdvance(_info.get(), previous, glyph.glyphIndex)) *
                    kernScale;
        if (glyph.atlasWidth > 0) {
            Quad quad;
            quad.min = Vector2{penX + glyph.boxMin.x, baseline + glyph.boxMin.y} * size;
            quad.max = Vector2{penX + glyph.boxMax.x, baseline + glyph.boxMax.y} * size;
            quad.uvMin = AtlasUv(glyph.atlasX, glyph.atlasY);
            quad.uvMax = AtlasUv(glyph.atlasX + glyph.atlasWidth, glyph.atlasY + glyph.atlasHeight);
            quad.line = layout.lineCount - 1;
            layout.quads.push_back(quad);
        }
        penX += glyph.advance;
        previous = glyph.glyphIndex;
    }
    // The last line has no newline to close it. "a\n" thus yields two widths, the second 0, and
    // lineWidths stays as long as lineCount.
    layout.lineWidths.push_back(penX * size);
    layout.width = *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
    return layout;
}

// Measuring runs a full layout, so it can bake glyphs, grow the atlas and change its revision.
float FontAtlas::MeasureWidth(std::string_view utf8, float size) {
    return Layout(utf8, size).width;
}

}  // namespace Engine
