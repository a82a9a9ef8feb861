/*
 * Checks glyph baking, text layout and UTF-8 decoding against fonts installed on the machine, so
 * it fails where the DejaVu or WenQuanYi files are missing. A FontLibrary hands out atlases by
 * name; asking an atlas for a glyph or a layout fills its shared picture, which may grow, and the
 * checks then read back that picture, the glyph's place in it and the revision number. Layout-only
 * atlases go through the same layout calls and are compared with baking ones. Unusable fonts and
 * malformed text have cases of their own.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"

using Engine::FontAtlas;
using Engine::FontLibrary;

namespace {

// Whether the glyph's square in the atlas holds the inside of an outline somewhere (distance field
// values past the edge value).
bool HasInk(const FontAtlas& atlas, const FontAtlas::Glyph& glyph) {
    for (int y = glyph.atlasY; y < glyph.atlasY + glyph.atlasHeight; ++y) {
        for (int x = glyph.atlasX; x < glyph.atlasX + glyph.atlasWidth; ++x) {
            // Pixels are stored row by row: in an atlas 256 wide, x 3 and y 2 is index 2 * 256 + 3
            // = 515. The margin of 10 past the edge value keeps pixels right at the outline from
            // counting as ink.
            if (atlas.AtlasPixels()[static_cast<std::size_t>(y * atlas.AtlasWidth() + x)] >
                FontAtlas::kOnEdge + 10)
                return true;
        }
    }
    // Also the answer for a glyph with no width or height, as the loops never run.
    return false;
}

}  // namespace

TEST(FontAtlas, BakesDigitsAndCjkCaptionGlyphsFromTheDebianFonts) {
    FontLibrary fonts;
    FontAtlas& numbers = fonts.Get("DejaVuSans-Bold");
    FontAtlas& captions = fonts.Get(FontLibrary::kCjkFont);
    for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
        // Has to come before GetGlyph, which answers for a missing character with glyph 0, and
        // that one may have ink too.
        ASSERT_TRUE(numbers.HasGlyph(digit));
        const FontAtlas::Glyph& glyph = numbers.GetGlyph(digit);
        EXPECT_GT(glyph.advance, 0.2f);
        EXPECT_TRUE(HasInk(numbers, glyph)) << static_cast<int>(digit);
    }
    for (char32_t character : {U'关', U'卡', U'7'}) {
        ASSERT_TRUE(captions.HasGlyph(character));
        EXPECT_TRUE(HasInk(captions, captions.GetGlyph(character)));
    }
    // The number font has no CJK glyphs: captions need the other font.
    EXPECT_FALSE(numbers.HasGlyph(U'关'));
    EXPECT_EQ(numbers.GetGlyph(U'关').glyphIndex, 0);

    const FontAtlas::TextLayout caption = captions.Layout("关卡 12", 40);
    EXPECT_EQ(caption.quads.size(), 4u) << "the space has no ink";
    for (const FontAtlas::Quad& quad : caption.quads) {
        EXPECT_LT(quad.min.x, quad.max.x);
        EXPECT_LT(quad.min.y, quad.max.y);
        EXPECT_GE(quad.uvMin.x, 0.0f);
        EXPECT_LE(quad.uvMax.y, 1.0f);
    }
    EXPECT_GT(caption.width, 0);
}

TEST(FontAtlas, TextGrowsWithLengthAndSizeAndBreaksIntoLines) {
    FontLibrary fonts;
    FontAtlas& font = fonts.Get("");
    const float one = font.MeasureWidth("1", 1);
    const float two = font.MeasureWidth("12", 1);
    const float four = font.MeasureWidth("2048", 1);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, one);
    EXPECT_GT(four, two);
    EXPECT_NEAR(font.MeasureWidth("2048", 3), four * 3, 1e-4f);
    EXPECT_EQ(font.MeasureWidth("", 1), 0);

    const FontAtlas::TextLayout lines = font.Layout("12\n2048", 1);
    EXPECT_EQ(lines.lineCount, 2);
    ASSERT_EQ(lines.lineWidths.size(), 2u);
    // Each line is as wide as the same text measured alone, and the whole layout is as wide as its
    // widest line, here "2048".
    EXPECT_NEAR(lines.lineWidths[0], two, 1e-5f);
    EXPECT_NEAR(lines.width, four, 1e-5f);
    EXPECT_EQ(lines.quads.back().line, 1);
    // In a layout y grows upwards, so the top of the last glyph must lie under the bottom of the
    // first.
    EXPECT_LT(lines.quads.back().max.y, lines.quads.front().min.y) << "the second line sits below the first";
    EXPECT_GT(font.CapHeight(), 0.4f);
    EXPECT_LT(font.CapHeight(), font.Ascent());
}

TEST(FontAtlas, GrowsWhenFullAndKeepsEarlierGlyphsWhereTheyWere) {
    // Small on purpose: 256 pixels hold about five glyphs 48 wide, so eighty take some sixteen
    // rows and the atlas must grow.
    FontAtlas font("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, 48, 256);
    const int startHeight = font.AtlasHeight();
    // Copied rather than kept by reference, or the later checks could compare the glyph with
    // itself.
    const FontAtlas::Glyph first = font.GetGlyph(U'关');
    const auto revision = font.Revision();
    for (char32_t character = 0x4E00; character < 0x4E00 + 80; ++character)
        font.GetGlyph(character);
    EXPECT_GT(font.AtlasHeight(), startHeight);
    EXPECT_GT(font.Revision(), revision);
    const FontAtlas::Glyph again = font.GetGlyph(U'关');
    EXPECT_EQ(again.atlasX, first.atlasX);
    EXPECT_EQ(again.atlasY, first.atlasY);
    EXPECT_TRUE(HasInk(font, again));
    // Texture coordinates are made against the grown atlas.
    const FontAtlas::TextLayout layout = font.Layout("关", 1);
    ASSERT_EQ(layout.quads.size(), 1u);
    // The present height matters: a glyph at row 64 has 0.25 in an atlas 256 high but 0.125 in one
    // of 512.
    EXPECT_NEAR(layout.quads[0].uvMin.y,
                static_cast<float>(again.atlasY) / static_cast<float>(font.AtlasHeight()), 1e-6f);
}

// A run that never draws lays text out where a drawing run would, without baking a field.
TEST(FontAtlas, LayoutOnlyPlacesGlyphsAsBakingDoesWithoutBaking) {
    for (std::string_view font : {FontLibrary::kDefaultFont, FontLibrary::kCjkFont}) {
        SCOPED_TRACE(font);
        FontLibrary baking, layoutOnly;
        layoutOnly.SetLayoutOnly(true);
        FontAtlas& baked = baking.Get(font);
        FontAtlas& measured = layoutOnly.Get(font);
        // Read after Get and before the first layout, so that a bake in the loop below would show
        // as a change.
        const uint64_t revision = measured.Revision();
        for (const char* text : {"Level 12", "1024\n 8 ", "关卡 7", ""}) {
            const FontAtlas::TextLayout expected = baked.Layout(text, 40);
            const FontAtlas::TextLayout got = measured.Layout(text, 40);
            EXPECT_EQ(got.width, expected.width) << text;
            EXPECT_EQ(got.lineWidths, expected.lineWidths) << text;
            // Ends the test when the counts differ, since the loop below indexes both lists by one
            // of them.
            ASSERT_EQ(got.quads.size(), expected.quads.size()) << text;
            for (size_t i = 0; i < got.quads.size(); ++i) {
                EXPECT_EQ(got.quads[i].min, expected.quads[i].min) << text << " glyph " << i;
                EXPECT_EQ(got.quads[i].max, expected.quads[i].max) << text << " glyph " << i;
            }
        }
        EXPECT_EQ(measured.Revision(), revision) << "nothing was baked";
        EXPECT_TRUE(std::all_of(measured.AtlasPixels().begin(), measured.AtlasPixels().end(),
                                [](uint8_t pixel) { return pixel == 0; }));
        // Once an atlas has placed glyphs without fields, it refuses to go over to baking.
        EXPECT_THROW(measured.SetLayoutOnly(false), std::logic_error);
    }
}

TEST(FontAtlas, ReportsFilesAndFacesItCannotUse) {
    EXPECT_THROW(FontAtlas("/no/such/font.ttf"), Engine::FontError);
    // The collection itself opens, but it has no face 99.
    EXPECT_THROW(FontAtlas("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 99), Engine::FontError);
    EXPECT_THROW(FontAtlas(MERGEWAY_TEST_DATA_DIR "/FontTests.cpp"), Engine::FontError);

    FontLibrary fonts;
    EXPECT_EQ(&fonts.Get("NoSuchFont"), &fonts.Get(FontLibrary::kDefaultFont)) << "falls back to the default";
    // Registering a bad path is accepted and the error comes at Get: a registered name gets no
    // fallback, unlike an unknown one.
    fonts.Register("Broken", "/no/such/font.ttf");
    EXPECT_THROW(fonts.Get("Broken"), Engine::FontError);
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Each malformed sequence here gives a single U+FFFD however long it is: the four bytes past
    // U+10FFFF become one character. Text around it survives, as the a and z do.
    const Case cases[] = {
        {"Level 7", U"Level 7"},         {"关卡 12", U"关卡 12"}, {"\xF0\x9F\x8E\xB2", U"\U0001F3B2"},
        {"a\x80z", U"a\uFFFDz"},          // stray continuation byte
        {"\xE5\x85", U"\uFFFD"},          // truncated sequence
        {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Utf8::Decode(c.text), c.expected) << c.text;
}
