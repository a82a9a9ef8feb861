// The glyph cache of FontAtlas: a second atlas of the same face draws from the fields the first one
// baked, picture for picture; a cut or altered cache file is ignored (the glyphs are baked again and the
// file rewritten); another bake size or font opens another file.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontAtlasCache.h"
#include "engine/store/TempDirectory.h"

namespace fs = std::filesystem;
using Engine::FontAtlas;
using Engine::FontAtlasCache;

namespace {

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kOtherFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::string_view kText = "Level 12 \xE2\x86\x92 2048";

struct Drawn {
    std::vector<uint8_t> pixels;
    std::vector<float> corners;
    std::size_t glyphs = 0;
    // Glyphs whose field came from the file: 0 is a miss, the same number as `glyphs` a full hit.
    std::size_t cached = 0;
};

// The atlas is local and gone on return, so callers get copies and can look at the finished cache
// file. An empty directory path gives the uncached run that the others are measured against.
Drawn Draw(const fs::path& cacheDirectory, const std::string& font = kFont,
           int bakeHeight = FontAtlas::kDefaultBakeHeight) {
    FontAtlas atlas(font, 0, bakeHeight, FontAtlas::kDefaultAtlasWidth, cacheDirectory);
    // Laying the text out brings its glyphs into the atlas, so pixels and counts have to be read
    // after it.
    const FontAtlas::TextLayout layout = atlas.Layout(kText, 1.0f);
    Drawn drawn{atlas.AtlasPixels(), {}, atlas.GlyphCount(), atlas.CachedGlyphCount()};
    for (const FontAtlas::Quad& quad : layout.quads)
        for (float value : {quad.min.x, quad.min.y, quad.max.x, quad.max.y, quad.uvMin.x, quad.uvMax.y})
            drawn.corners.push_back(value);
    return drawn;
}

std::vector<fs::path> CacheFiles(const fs::path& directory) {
    std::vector<fs::path> files;
    // Iterating throws when the directory is missing, and the order of entries is unspecified:
    // callers use just the count or the one file there is.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        files.push_back(entry.path());
    return files;
}

// Asks the cache for its state without an atlas. Font, face 0 and bake height have to match Draw's
// defaults, or this would open another file.
FontAtlasCache Open(const fs::path& directory) {
    return FontAtlasCache(directory, kFont, 0, FontAtlas::kDefaultBakeHeight, FontAtlas::kPadding,
                          FontAtlas::kOnEdge);
}

}  // namespace

TEST(FontAtlasCache, ASecondAtlasDrawsTheFieldsTheFirstBaked) {
    const TempDirectory folder("mergeway-glyphs");
    const fs::path cache = folder.Path() / "glyphs";
    const Drawn uncached = Draw({});
    EXPECT_EQ(Open(cache).Opened(), FontAtlasCache::State::Missing);

    const Drawn first = Draw(cache);
    EXPECT_EQ(first.cached, 0u);
    ASSERT_EQ(CacheFiles(cache).size(), 1u);
    EXPECT_EQ(Open(cache).Opened(), FontAtlasCache::State::Loaded);

    const Drawn second = Draw(cache);
    EXPECT_EQ(second.cached, second.glyphs);
    // Keeps the equality above from passing as 0 == 0.
    EXPECT_GT(second.glyphs, 5u);
    for (const Drawn* drawn : {&first, &second}) {
        EXPECT_EQ(drawn->pixels, uncached.pixels);
        EXPECT_EQ(drawn->corners, uncached.corners);
    }
}

TEST(FontAtlasCache, ABadFileIsIgnoredAndRewritten) {
    const TempDirectory folder("mergeway-glyphs");
    const fs::path cache = folder.Path() / "glyphs";
    const Drawn uncached = Draw({});
    Draw(cache);
    const fs::path file = CacheFiles(cache).at(0);
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"one field byte changed",
         [&] {
             std::string text = good;
             // Flipping one bit always alters the byte and leaves the length as it was, so a check
             // of the size alone would not notice.
             text[text.size() / 2] = static_cast<char>(text[text.size() / 2] ^ 0x40);
             return text;
         }()},
        {"cut short", good.substr(0, good.size() - 40)},
        {"empty", ""},
        {"not a cache file", "{\"glyphs\":[]}"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The temporary stream is closed at the end of this statement, so the bad bytes are in the
        // file before Open reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << test.text;
        EXPECT_EQ(Open(cache).Opened(), FontAtlasCache::State::Corrupt);
        // This run between the two Opens does the repair: it bakes all glyphs again and saves over
        // the bad file.
        const Drawn drawn = Draw(cache);
        EXPECT_EQ(drawn.cached, 0u);
        EXPECT_EQ(drawn.pixels, uncached.pixels);
        EXPECT_EQ(Open(cache).Opened(), FontAtlasCache::State::Loaded);
        EXPECT_EQ(Draw(cache).cached, drawn.glyphs);
    }
}

TEST(FontAtlasCache, AnotherSizeOrFontIsAMiss) {
    const TempDirectory folder("mergeway-glyphs");
    const fs::path cache = folder.Path() / "glyphs";
    Draw(cache);
    EXPECT_EQ(Draw(cache, kFont, 32).cached, 0u);
    EXPECT_EQ(Draw(cache, kOtherFont).cached, 0u);
    // One file each for the bold face at the default size, the same face at 32, and the other
    // font: a miss adds a file and replaces none.
    EXPECT_EQ(CacheFiles(cache).size(), 3u);
    EXPECT_EQ(Draw(cache, kOtherFont).cached, Draw(cache, kOtherFont).glyphs);
}

TEST(FontAtlasCache, ADirectoryThatCannotBeWrittenOnlyMeansNoCache) {
    const TempDirectory folder("mergeway-glyphs");
    const fs::path cache = folder.Path() / "glyphs";
    // A plain file in the way stops the directory from being created, even for root, whom missing
    // write permission would not stop.
    std::ofstream(cache) << "a file where the directory would be";
    const Drawn drawn = Draw(cache);
    EXPECT_EQ(drawn.pixels, Draw({}).pixels);
    EXPECT_EQ(Draw(cache).cached, 0u);
    FontAtlasCache opened = Open(cache);
    EXPECT_EQ(opened.Opened(), FontAtlasCache::State::Missing);
    // Gives Save something to write; the failure comes back as false, not as an exception.
    opened.Add(U'A', {1, 1, 0, 0, {200}});
    EXPECT_FALSE(opened.Save());
}
