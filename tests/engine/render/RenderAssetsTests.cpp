/*
 * Exercises the render assets that can be checked without a window: images, the texture library,
 * the shader catalog and colour gradients. Images are made or loaded, saved under a temporary
 * directory, and then found again by name through the library, either from memory, from a search
 * directory or from a recipe run on first use. The catalog part turns a material's shader name and
 * alpha into a program and a blend mode. Tests that write files each hold their own scratch
 * directory, which must outlive every use of its paths.
 */
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/ColorGradient.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCatalog.h"
#include "engine/render/TextureLibrary.h"

using Engine::Color;
using Engine::Image;

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes running side by side apart. Within one process
// the path is the same for each instance, so two must not be alive at once: the first to go would
// delete the other's files.
class ScratchDirectory {
public:
    ScratchDirectory()
        : _path(fs::temp_directory_path() / ("mergeway-render-" + std::to_string(::getpid()))) {
        fs::create_directories(_path);
    }
    ~ScratchDirectory() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// The tolerance of 0.01 is wider than one 8-bit colour step (1/255, about 0.004), so a channel
// that was rounded to a byte still compares as equal.
bool Close(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
           std::abs(a.a - b.a) < 0.01f;
}

}  // namespace

TEST(Image, SavesAndLoadsPngsPixelForPixelAndReportsFailures) {
    ScratchDirectory scratch;
    Image image(3, 2, Color::Black());
    image.SetPixel(0, 0, {1, 0, 0, 1});
    // The last pixel of the 3 by 2 image. Together with the first one it makes the picture
    // asymmetric, so swapped axes or flipped rows would show after loading.
    image.SetPixel(2, 1, {0, 0, 1, 0.5f});
    const std::string path = (scratch.Path() / "two-rows.png").string();
    image.SavePng(path);
    const Image loaded = Image::LoadFile(path);
    ASSERT_EQ(loaded.Width(), 3);
    ASSERT_EQ(loaded.Height(), 2);
    // An exact comparison, unlike Close: the file must give back the very values the image holds,
    // the half alpha included.
    EXPECT_EQ(loaded.Pixels(), image.Pixels());

    // The "missing" directory was never created, and saving is expected to fail rather than create
    // it.
    EXPECT_THROW(image.SavePng((scratch.Path() / "missing" / "shot.png").string()), Engine::ImageError);
    EXPECT_THROW(Image().SavePng((scratch.Path() / "empty.png").string()), Engine::ImageError);
    EXPECT_THROW(Image::LoadFile((scratch.Path() / "none.png").string()), Engine::ImageError);
    // Valid columns of a width of 3 are 0 to 2, so 3 is the first one outside.
    EXPECT_THROW(image.GetPixel(3, 0), std::out_of_range);
}

TEST(Image, TurnsBottomUpRowsTheRightWayUpAndDrawsPatterns) {
    // Two rows as GL reads them: the bottom row (red) first.
    const uint8_t rows[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // An Image counts its rows from the top, so the second row of the input (green) must become
    // row 0 and the red one row 1.
    const Image image = Image::FromBottomUpRows(2, 2, rows);
    EXPECT_TRUE(Close(image.GetPixel(0, 0), {0, 1, 0, 1})) << "top row first";
    EXPECT_TRUE(Close(image.GetPixel(1, 1), {1, 0, 0, 1}));

    // Eight pixels split into 2 cells a side give cells of 4. Pixel (5, 0) is in cell (1, 0), an
    // odd sum, hence the second colour; (5, 5) is in cell (1, 1), an even sum, hence the first
    // colour again.
    const Image checker = Image::Checker(8, 2, Color::White(), Color::Black());
    EXPECT_TRUE(Close(checker.GetPixel(0, 0), Color::White()));
    EXPECT_TRUE(Close(checker.GetPixel(5, 0), Color::Black()));
    EXPECT_TRUE(Close(checker.GetPixel(5, 5), Color::White()));
    // The left edge takes the second colour and the middle of the tile the first.
    const Image tile = Image::Tile(32, 4, Color::White(), Color::Black());
    EXPECT_TRUE(Close(tile.GetPixel(0, 16), Color::Black()));
    EXPECT_TRUE(Close(tile.GetPixel(16, 16), Color::White()));
}

TEST(TextureLibrary, FindsRegisteredBuiltInAndFileTexturesAndRemembersMissingOnes) {
    ScratchDirectory scratch;
    Image(4, 4, {0, 1, 0, 1}).SavePng((scratch.Path() / "grass.png").string());
    Engine::TextureLibrary library;
    library.AddSearchDirectory(scratch.Path().string());

    // These names resolve although nothing has been registered and no such file was written.
    for (const char* builtIn : {"white", "black", "checker", "tile", "particle"})
        EXPECT_NE(library.Find(builtIn), nullptr) << builtIn;
    const auto* grass = library.Find("grass");
    ASSERT_NE(grass, nullptr) << "found with .png added, under the search directory";
    EXPECT_TRUE(Close(grass->image->GetPixel(1, 1), {0, 1, 0, 1}));
    EXPECT_EQ(library.Find("grass.png")->image->Width(), 4);
    // This miss must not stick for good: the same name is registered further down and has to be
    // found then.
    EXPECT_EQ(library.Find("nebula_dust"), nullptr);
    EXPECT_EQ(library.Find(""), nullptr);

    // Registering again (a mask being painted) changes the revision the renderer re-uploads on.
    library.Register("mask", Image(2, 2), {.nearest = true, .repeat = false, .mipmaps = false});
    // Copied out as a value before registering again, since the comparison below needs the old
    // number whatever happens to the entry.
    const auto first = library.Find("mask")->revision;
    Image painted(2, 2);
    painted.SetPixel(1, 0, {1, 0, 0, 1});
    library.Register("mask", painted, {.nearest = true, .repeat = false, .mipmaps = false});
    EXPECT_NE(library.Find("mask")->revision, first);
    EXPECT_TRUE(library.Find("mask")->sampling.nearest);
    // A name that was missing is found once it is registered.
    library.Register("nebula_dust", Image(1, 1));
    EXPECT_NE(library.Find("nebula_dust"), nullptr);
    // A mask that is no longer needed is forgotten; other names stay.
    library.Unregister("mask");
    EXPECT_FALSE(library.Contains("mask"));
    EXPECT_TRUE(library.Contains("nebula_dust"));
    // Forgetting an unknown name is no error; an exception here would fail the test.
    library.Unregister("never_registered");
}

TEST(TextureLibrary, DeferredTexturesAreDrawnOnceWhenFirstFound) {
    Engine::TextureLibrary library;
    // Both recipes below add to this one counter, so a value that stays at 1 to the end shows that
    // the first ran once and the second not at all.
    int drawn = 0;
    library.RegisterDeferred("glow",
                             [&drawn] {
                                 ++drawn;
                                 return Image(2, 2, {1, 0, 0, 1});
                             },
                             {.nearest = true, .repeat = false, .mipmaps = false});
    // A deferred name counts as contained before its image exists. Neither this question nor
    // IsMade may run the recipe, which the count of 0 below confirms.
    EXPECT_TRUE(library.Contains("glow"));
    EXPECT_FALSE(library.IsMade("glow"));
    EXPECT_FALSE(library.IsMade("checker")) << "built-in patterns wait too";
    EXPECT_EQ(drawn, 0);
    const auto* glow = library.Find("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(Close(glow->image->GetPixel(1, 1), {1, 0, 0, 1}));
    EXPECT_TRUE(glow->sampling.nearest);
    const auto revision = glow->revision;
    EXPECT_EQ(library.Find("glow")->revision, revision) << "drawing it is no new revision to upload";
    EXPECT_EQ(drawn, 1);
    // Replaced by an image before it was drawn: the recipe is never run.
    library.RegisterDeferred("later", [&drawn] {
        ++drawn;
        return Image(1, 1);
    });
    library.Register("later", Image(3, 3));
    EXPECT_EQ(library.Find("later")->image->Width(), 3);
    EXPECT_EQ(drawn, 1);
    // An empty recipe is refused at registration, not later when somebody first looks for the
    // texture.
    EXPECT_THROW(library.RegisterDeferred("none", nullptr), std::invalid_argument);
}

TEST(ShaderCatalog, MapsShaderNamesAndDrawsFadedMaterialsBlended) {
    using Entry = Engine::ShaderCatalog::Entry;
    using Program = Engine::ShaderCatalog::Program;
    using Blend = Engine::ShaderCatalog::Blend;
    Engine::ShaderCatalog catalog;
    struct Case {
        const char* shader;
        float alpha;
        Entry expected;
    };
    // An alpha below 1 turns Opaque into Alpha but keeps the program: "blockLit" at 0.5 stays Lit.
    // A blend that is already Additive is left alone at the same alpha. Names the catalog does not
    // know fall back to Lit and Opaque.
    const Case cases[] = {
        {"blockLit", 1, {Program::Lit, Blend::Opaque}},
        {"floor", 1, {Program::Lit, Blend::Opaque}},
        {"maze", 1, {Program::Unlit, Blend::Opaque}},
        {"transparent", 1, {Program::Unlit, Blend::Alpha}},
        {"additive", 0.5f, {Program::Unlit, Blend::Additive}},
        {"blockLit", 0.5f, {Program::Lit, Blend::Alpha}},
        {"somethingNew", 1, {Program::Lit, Blend::Opaque}},
        {"", 1, {Program::Lit, Blend::Opaque}},
    };
    for (const Case& c : cases) {
        Engine::Material material(c.shader);
        material.SetMainColor(Color::White().WithAlpha(c.alpha));
        EXPECT_EQ(catalog.ForMaterial(material), c.expected) << c.shader << " at alpha " << c.alpha;
    }
    // An explicit entry replaces the fallback that the same name got in the table above.
    catalog.Set("somethingNew", {Program::Unlit, Blend::Additive});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(catalog.Lookup("somethingNew"), (Entry{Program::Unlit, Blend::Additive}));
}

TEST(ColorGradient, InterpolatesBetweenSortedKeysAndHoldsTheEnds) {
    // Given out of order on purpose: sorted, the keys are red at 0, green at 0.5 and blue at 1.
    const Engine::ColorGradient gradient{{1.0f, {0, 0, 1, 1}}, {0.0f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}};
    EXPECT_TRUE(Close(gradient.Evaluate(-1), {1, 0, 0, 1}));
    // 0.25 is halfway between the red key at 0 and the green one at 0.5, so each contributes half.
    EXPECT_TRUE(Close(gradient.Evaluate(0.25f), {0.5f, 0.5f, 0, 1}));
    EXPECT_TRUE(Close(gradient.Evaluate(0.75f), {0, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Close(gradient.Evaluate(2), {0, 0, 1, 1}));
    // A gradient without keys has nothing to interpolate and answers opaque white at any time
    // asked here.
    EXPECT_EQ(Engine::ColorGradient().Evaluate(0.3f), Color::White());
}
