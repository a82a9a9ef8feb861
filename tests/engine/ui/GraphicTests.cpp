/*
 * Checks the screen geometry that UI graphics produce: filled images, icons, textures, batches,
 * wrapped text, particles and mesh modifiers. Each test builds elements in a UIFixture, calls
 * Refresh to turn them into vertices, indices and batches, and then reads Geometry. Changes made
 * to a component show up in the geometry only after another Refresh, so tests that alter something
 * refresh again before measuring. Expected numbers are in pixels with y growing upwards: the
 * screen's centre is at (500, 1000), and one layout unit is two pixels, so an element of 100 x 50
 * units covers 200 x 100. Measure reduces the triangles to an area and a bounding box, which keeps
 * most checks independent of how a mesh is cut into triangles.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UIParticles.h"

namespace Engine::UI {
namespace {

// Area and bounds of what the frame drew, in pixels.
struct Drawn {
    // Sum over the triangles, so a spot covered by two triangles counts twice.
    float area = 0;
    Rect bounds;
};

// Walks the index list rather than the vertex list, so a vertex that no triangle uses affects
// neither the area nor the bounds.
Drawn Measure(const ScreenGeometry& geometry) {
    Drawn drawn;
    // Without this exit an empty frame would get bounds made from the start values below; an image
    // filled by 0 has to measure as area 0.
    if (geometry.vertices.empty())
        return drawn;
    // Start values far outside the screen, so the first corner replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const Vector3 a = geometry.vertices[geometry.indices[i]].position;
        const Vector3 b = geometry.vertices[geometry.indices[i + 1]].position;
        const Vector3 c = geometry.vertices[geometry.indices[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes the winding irrelevant, so
        // mirrored or anticlockwise meshes measure the same. A right triangle with legs of 100
        // pixels gives 100 * 100 / 2 = 5000.
        drawn.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        for (const Vector3& p : {a, b, c}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    drawn.bounds = {minX, minY, maxX - minX, maxY - minY};
    return drawn;
}

TEST(UIGraphicTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // For the radial case of 0.1 the angle is 36 degrees and tan is about 0.727, so the share
        // is 0.125 * 0.727 = 0.091, or about 3633 of the 40000 pixels. The triangle's long leg is
        // the half side of 100 pixels, which is why the formula holds only up to the first corner,
        // at 45 degrees.
        float covered;  // share of the area
    };
    // A radial sweep covers its share of the angle: the same share of the area at each eighth (the
    // corners), and a right triangle of tan(angle) in between.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f, 0.3f},
        {Image::FillMethod::Horizontal, 1, true, 0.8f, 0.8f},
        {Image::FillMethod::Vertical, 0, true, 0.5f, 0.5f},
        {Image::FillMethod::Radial360, 0, true, 0.1f, 0.125f * std::tan(0.1f * 6.2831853f)},
        {Image::FillMethod::Radial360, 2, false, 0.375f, 0.375f},
        {Image::FillMethod::Radial360, 3, true, 0.875f, 0.875f},
        {Image::FillMethod::Radial360, 1, true, 0.0f, 0.0f},
        {Image::FillMethod::Radial360, 1, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so the frame holds this one image and the measured area is
        // its alone.
        Testing::UIFixture fixture;
        auto object = fixture.Element("fill", {0.5f, 0.5f}, {100, 100});  // 200 x 200 pixels
        auto image = object->AddComponent<Image>();
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        fixture.ui.Refresh(Testing::UIFixture::kScreen);
        const Drawn drawn = Measure(fixture.ui.Geometry());
        EXPECT_NEAR(drawn.area, 200 * 200 * c.covered, 2.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " " << c.amount;
    }
}

// The area test cannot tell a sweep from its mirror image, since both cover the same share; the
// bounds of a quarter turn can. From the top, clockwise must fill x from 500 to 600 and
// anticlockwise x from 400 to 500, both above the centre at y = 1000.
TEST(UIGraphicTest, RadialFillStartsAtItsOriginAndTurnsTheAskedWay) {
    Testing::UIFixture fixture;
    auto object = fixture.Element("fill", {0.5f, 0.5f}, {100, 100});
    auto image = object->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(2);  // from the top
    image->SetFillAmount(0.25f);
    image->SetFillClockwise(true);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    // Clockwise from the top: the top-right quarter.
    EXPECT_EQ(Measure(fixture.ui.Geometry()).bounds, (Rect{500, 1000, 100, 100}));
    image->SetFillClockwise(false);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_EQ(Measure(fixture.ui.Geometry()).bounds, (Rect{400, 1000, 100, 100}));
}

TEST(UIGraphicTest, IconsKeepTheirProportionsInsideTheirRectangle) {
    Testing::UIFixture fixture;
    // 600 x 120 pixels, five times as wide as high, so an icon stretched to its rectangle would
    // clearly fail the width check below.
    auto object = fixture.Element("icon", {0.5f, 0.5f}, {300, 60});
    object->AddComponent<Image>("gear");
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    const ScreenGeometry& geometry = fixture.ui.Geometry();
    ASSERT_EQ(geometry.batches.size(), 1u);
    // Compares addresses: the icon is drawn from the icon font's own atlas, not from a copy or
    // another font.
    EXPECT_EQ(geometry.batches[0].atlas, &fixture.assets.Fonts().Get(SpriteLibrary::kIconFont));
    const Rect bounds = Measure(geometry).bounds;
    // The gear is about square: 120 pixels high (plus the distance field's margin), centred.
    EXPECT_LT(bounds.width, 200);
    EXPECT_NEAR(bounds.x + bounds.width / 2, 500, 1);
    EXPECT_NEAR(bounds.y + bounds.height / 2, 1000, 1);
}

TEST(UIGraphicTest, AnImagesOwnTextureIsDrawnInPlaceOfItsSprite) {
    Testing::UIFixture fixture;
    auto object = fixture.Element("image", {0.5f, 0.5f}, {100, 50});
    auto image = object->AddComponent<Image>("gear");
    image->SetTexture("checker");
    image->SetColor({1, 1, 1, 0.5f});
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    const ScreenGeometry& geometry = fixture.ui.Geometry();
    ASSERT_EQ(geometry.batches.size(), 1u);
    // An ASSERT, because the next line dereferences the pointer and a failed EXPECT would carry on
    // into it.
    ASSERT_NE(geometry.batches[0].texture, nullptr);
    EXPECT_EQ(*geometry.batches[0].texture, "checker");
    // The whole rectangle (200 x 100 pixels), not the icon's square, in the image's colour.
    EXPECT_NEAR(Measure(geometry).area, 200 * 100, 1);
    EXPECT_FLOAT_EQ(geometry.vertices[0].color.a, 0.5f);

    image->SetTexture("");
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_NE(fixture.ui.Geometry().batches[0].atlas, nullptr);
}

TEST(UIGraphicTest, ATextureClearInsideLeavesOutAPolygonInItsEllipseAndDrawsAllTheRest) {
    // A 16-sided polygon inscribed in an ellipse of semi-axes a, b has the area 8 sin(pi / 8) a b.
    const float polygon = 8 * std::sin(3.14159265f / 8);
    struct Case {
        // Relative to the half size of the rectangle: 0.8 gives semi-axes of 80 and 40 pixels. The
        // polygon factor is about 3.061, so 3.061 * 80 * 40 = 9797 pixels are left out and about
        // 10203 remain. At 1 about 4693 remain, in the corners and along the ellipse.
        float radius;
        float area;  // of the 200 x 100 pixel rectangle
    };
    const Case cases[] = {
        {0, 200 * 100},
        {0.8f, 200 * 100 - polygon * 80 * 40},
        {2, 200 * 100 - polygon * 100 * 50},  // clamped to 1
        {std::nanf(""), 200 * 100},
    };
    for (const Case& c : cases) {
        Testing::UIFixture fixture;
        auto object = fixture.Element("vignette", {0.5f, 0.5f}, {100, 50});
        auto image = object->AddComponent<Image>();
        image->SetTexture("checker");
        image->SetClearInside(c.radius);
        fixture.ui.Refresh(Testing::UIFixture::kScreen);
        const ScreenGeometry& geometry = fixture.ui.Geometry();
        const Drawn drawn = Measure(geometry);
        EXPECT_NEAR(drawn.area, c.area, 1.0f) << c.radius;
        EXPECT_NEAR(drawn.bounds.width, 200, 0.01f);
        EXPECT_NEAR(drawn.bounds.height, 100, 0.01f);
        // The radius that should take effect: 2 is cut to 1, and NaN counts as 0, which makes the
        // distance check below hold trivially.
        const float radius = std::isfinite(c.radius) ? std::min(c.radius, 1.0f) : 0.0f;
        for (const SpriteVertex& vertex : geometry.vertices) {
            // Nothing inside the clear ellipse, and the texture mapped as over the whole rectangle.
            const float u = (vertex.position.x - drawn.bounds.x) / 200;
            const float v = (vertex.position.y - drawn.bounds.y) / 100;
            // Rescales the rectangle to run from -1 to 1 on both axes, which turns the ellipse
            // into a circle of the given radius. A vertex at u = 0.9, v = 0.5 has dx = 0.8 and dy
            // = 0, so it lies exactly on the edge for 0.8.
            const float dx = u * 2 - 1, dy = v * 2 - 1;
            // Holds for vertices only. The polygon's corners lie on the ellipse but its sides are
            // chords, so triangles do reach slightly inside it; the expected area accounts for
            // that.
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), radius - 1e-4f) << c.radius;
            EXPECT_NEAR(vertex.uv.x, u, 1e-4f);
            // Accepts the texture either way up, but not shifted or squeezed around the hole.
            EXPECT_TRUE(std::fabs(vertex.uv.y - v) < 1e-4f || std::fabs(vertex.uv.y - (1 - v)) < 1e-4f);
        }
    }

    // An image filled in part draws its share, clear inside or not.
    Testing::UIFixture fixture;
    auto image = fixture.Element("fill", {0.5f, 0.5f}, {100, 50})->AddComponent<Image>();
    image->SetTexture("checker");
    image->SetClearInside(0.8f);
    image->SetType(Image::Type::Filled);
    // Half of the full 20000 pixels is expected. Half of what the hole leaves would be only about
    // 5100.
    image->SetFillAmount(0.5f);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_NEAR(Measure(fixture.ui.Geometry()).area, 200 * 100 * 0.5f, 1.0f);
}

TEST(UIGraphicTest, ShapesJoinAnImagesBatchOnlyWhenItHoldsShapesAlready) {
    // An image alone keeps a batch of its own (drawn without the shapes' cut-out); a shape before it
    // takes the image into its batch as before.
    struct Case {
        const char* name;
        bool shapeFirst;
        // The first case gives the image one batch and both later shapes a second. In the other
        // case shape0 opens a shape batch, and the image and both shapes join it.
        size_t batches;
        bool imageBatchShapes;
    };
    for (const Case& c :
         {Case{"image, then shapes", false, 2, false}, Case{"shape, then image", true, 1, true}}) {
        SCOPED_TRACE(c.name);
        Testing::UIFixture fixture;
        // The "rect" sprite is what counts as a shape here. These sit at a fifth of the screen's
        // height and do not overlap the image, so overlap plays no part in the batching.
        auto addShape = [&](const char* name) {
            fixture.Element(name, {0.5f, 0.2f}, {100, 50})->AddComponent<Image>("rect");
        };
        if (c.shapeFirst)
            addShape("shape0");
        fixture.Element("vignette", {0.5f, 0.5f}, {100, 50})
            ->AddComponent<Image>("gear")
            ->SetTexture("checker");
        addShape("shape1");
        addShape("shape2");
        fixture.ui.Refresh(Testing::UIFixture::kScreen);
        const ScreenGeometry& geometry = fixture.ui.Geometry();
        ASSERT_EQ(geometry.batches.size(), c.batches);
        ASSERT_NE(geometry.batches[0].texture, nullptr);
        EXPECT_EQ(geometry.batches[0].shapes, c.imageBatchShapes);
        // With one batch this is the same batch as index 0; with two it is the one shared by
        // shape1 and shape2.
        EXPECT_TRUE(geometry.batches.back().shapes);
    }
}

TEST(UIGraphicTest, AGraphicBehindTheSceneHasABatchOfItsOwn) {
    Testing::UIFixture fixture;
    auto backdrop = fixture.Element("backdrop", {0.5f, 0.5f}, {100, 50})->AddComponent<Image>("rect");
    // The only difference that matters to batching: two "rect" images in a row otherwise share a
    // batch, as the test above shows. The backdrop's batch must also come first.
    backdrop->SetBehindScene(true);
    fixture.Element("panel", {0.5f, 0.2f}, {100, 50})->AddComponent<Image>("rect");
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    const ScreenGeometry& geometry = fixture.ui.Geometry();
    ASSERT_EQ(geometry.batches.size(), 2u) << "shapes alike, yet not in one batch";
    EXPECT_TRUE(geometry.batches[0].behindScene);
    EXPECT_FALSE(geometry.batches[1].behindScene);
}

TEST(UIGraphicTest, TextWrapsAndShrinksToStayInsideItsRectangle) {
    Testing::UIFixture fixture;
    auto object = fixture.Element("label", {0.5f, 0.5f}, {200, 400});
    auto text = object->AddComponent<Text>("one two three four five six seven");
    text->SetFontSize(40);
    text->SetWrap(true);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    // Glyph quads carry the distance field's margin: about a tenth of the size on each side.
    const float margin = 0.15f * 80;
    Rect bounds = Measure(fixture.ui.Geometry()).bounds;
    EXPECT_GT(bounds.height, 2 * 80.0f);  // several lines of 40 units (80 pixels)
    EXPECT_LE(bounds.width, 400 + 2 * margin);
    EXPECT_FLOAT_EQ(text->DrawnSize(), 40);

    // On a single line the words no longer fit 400 pixels, so the font size has to give way
    // instead. DrawnSize reports the size used, in units, while the size that was set stays 40.
    text->SetWrap(false);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    bounds = Measure(fixture.ui.Geometry()).bounds;
    EXPECT_LT(text->DrawnSize(), 40);
    EXPECT_LE(bounds.width, 400 + 2 * margin);
    // The rectangle's left edge is at 500 - 200 = 300, so the text must not spill out on that side
    // either.
    EXPECT_GE(bounds.x, 300 - margin);
}

TEST(UIGraphicTest, TextWithoutSpacesWrapsBetweenItsCjkCharactersInsteadOfShrinking) {
    Testing::UIFixture fixture;
    auto object = fixture.Element("label", {0.5f, 0.5f}, {200, 400});
    // Twenty characters without a space. At 80 pixels each they would need about 1600 in one line,
    // four times the rectangle's width, and breaking at spaces alone could not help.
    auto text = object->AddComponent<Text>(
        "\xE7\xB6\x9A\xE3\x81\x91\xE3\x82\x8B\xE3\x81\xAB\xE3\x81\xAF\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xBF"
        "\xE3\x83\xBC\xE3\x83\x8D\xE3\x83\x83\xE3\x83\x88\xE6\x8E\xA5\xE7\xB6\x9A\xE3\x81\x8C\xE5\xBF\x85"
        "\xE8\xA6\x81\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82");  // 続けるにはインターネット接続が必要です。
    text->SetFontSize(40);
    text->SetWrap(true);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    const Rect bounds = Measure(fixture.ui.Geometry()).bounds;
    EXPECT_FLOAT_EQ(text->DrawnSize(), 40) << "wrapped, so nothing to shrink";
    EXPECT_GT(bounds.height, 2 * 80.0f);
    EXPECT_LE(bounds.width, 400 + 2 * 0.15f * 80);
}

TEST(UIGraphicTest, TextTakesTheFallbackFontRegisteredAfterItWasDrawn) {
    // The page's CJK font arrives after the first frames (the web fetches each locale's own).
    Testing::UIFixture fixture;
    FontLibrary& fonts = fixture.assets.Fonts();
    // Stands in as the CJK font although it lacks these characters, so the first frame draws boxes
    // in their place.
    fonts.Register(std::string(FontLibrary::kCjkFont), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto object = fixture.Element("label", {0.5f, 0.5f}, {800, 400});
    auto text = object->AddComponent<Text>("\xE6\x8E\xA5\xE7\xB6\x9A");  // 接続
    text->SetFontSize(80);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    const Drawn missing = Measure(fixture.ui.Geometry());
    // Read after the first frame, when the font has been used; replacing a used font is what must
    // change the number.
    const uint64_t generation = fonts.Generation();

    fonts.Register(std::string(FontLibrary::kCjkFont), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0);
    EXPECT_NE(fonts.Generation(), generation);
    // The text itself was not touched in between, so a different area proves that the new font
    // alone made it rebuild its mesh.
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    const Drawn drawn = Measure(fixture.ui.Geometry());
    EXPECT_GT(drawn.area, 0);
    EXPECT_NE(drawn.area, missing.area) << "still the boxes of the font without the characters";

    // A font registered before it was used starts no new generation.
    fonts.Register("Unused", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    fonts.Register("Unused", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // Exactly one step in total: the replaced CJK font counts, the two registrations of "Unused"
    // do not.
    EXPECT_EQ(fonts.Generation(), generation + 1);
}

TEST(UIGraphicTest, UIParticlesDrawTheirSystemAtTheirScaleAndNotInTheWorld) {
    Testing::UIFixture fixture;
    auto object = fixture.Element("sparks", {0.25f, 0.75f}, {10, 10});
    ParticleSystem::Settings settings;
    // With no automatic play and no speed, the one particle emitted below is the only one and
    // stays at the element's centre.
    settings.playOnAwake = false;
    settings.startSpeed = {0, 0};
    settings.startSize = {0.5f, 0.5f};
    auto system = object->AddComponent<ParticleSystem>(settings);
    auto particles = object->AddComponent<UIParticles>();
    particles->SetScale(100);  // pixels per particle unit
    system->Emit(1);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_FALSE(system->DrawnInWorld());
    const ScreenGeometry& geometry = fixture.ui.Geometry();
    ASSERT_EQ(geometry.batches.size(), 1u);
    ASSERT_NE(geometry.batches[0].texture, nullptr);
    EXPECT_EQ(*geometry.batches[0].texture, "particle");
    // A particle of size 0.5 at scale 100 is 50 pixels wide, so the box starts 25 pixels before
    // the centre (250, 1500). It is larger than the element's own 20 x 20 pixels, so the rectangle
    // does not clip it.
    EXPECT_EQ(Measure(geometry).bounds, (Rect{250 - 25, 1500 - 25, 50, 50}));
    EXPECT_FALSE(fixture.ui.TargetAt({250, 1500})) << "particles take no pointers";
    EXPECT_THROW(particles->SetScale(0), std::invalid_argument);
}

// Flips a mesh left to right about the centre of its rectangle. The test only adds it to the
// image's object; the image has to find it there through IMeshModifier.
class Mirror : public Component, public IMeshModifier {
public:
    // Reflects x about the centre c as 2c - x: with c = 500, an edge at 400 moves to 600 and one
    // at 500 stays. Applied twice it restores the mesh, so it must run once for each freshly built
    // mesh.
    void ModifyMesh(VertexHelper& mesh, const Rect& rect) override {
        for (SpriteVertex& vertex : mesh.Vertices())
            vertex.position.x = 2 * rect.Center().x - vertex.position.x;
    }
};

TEST(UIGraphicTest, MeshModifiersChangeTheMeshBeforeItIsPlaced) {
    Testing::UIFixture fixture;
    auto object = fixture.Element("half", {0.5f, 0.5f}, {100, 100});
    auto image = object->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.5f);  // the left half
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_EQ(Measure(fixture.ui.Geometry()).bounds, (Rect{400, 900, 100, 200}));
    // Neither adding nor disabling the modifier changes the image, yet each must make the next
    // Refresh rebuild its mesh. The fill moves to the right half, then back to the left once the
    // modifier is disabled.
    auto mirror = object->AddComponent<Mirror>();
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_EQ(Measure(fixture.ui.Geometry()).bounds, (Rect{500, 900, 100, 200}));
    mirror->SetEnabled(false);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_EQ(Measure(fixture.ui.Geometry()).bounds, (Rect{400, 900, 100, 200}));
}

}  // namespace
}  // namespace Engine::UI
