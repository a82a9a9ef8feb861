/*
 * Checks where elements land in screen pixels, which safe area a canvas takes and which paths find
 * an element. The tests build their own UIFixture, already refreshed once at 1000 x 2000, change
 * it and read the result back. Rectangles and positions are read straight after the setters, while
 * safe area, reference height and the visible elements are read after ui.Refresh, which carries
 * such changes to the canvas.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFixture.h"

namespace Engine::UI {
namespace {

// Allows 0.01 pixel on each number because scale and rotation go through float arithmetic. The
// label tells which case failed, since the reported line is the same for all callers.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << label;
}

TEST(UILayoutTest, AnchorsPivotSizeAndPositionPlaceElementsOnScreen) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Rect screen;  // pixels; the canvas is 500 x 1000 units at 2 pixels a unit
    };
    // Traced for the top right corner: the anchor is at (500, 1000) units, the position moves the
    // pivot to (490, 980), and a pivot of (1, 1) puts the lower left corner at (390, 930), so
    // (780, 1860) pixels. Where the anchors are apart, the size is added to the span between them:
    // 500 - 40 = 460 units wide, 920 pixels.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {400, 950, 200, 100}},
        {"top right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -20},
         {780, 1860, 200, 100}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 200}, {0, 0}, {40, 1600, 920, 400}},
        {"stretched everywhere", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 2000}},
        {"bottom left, pivot at bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5}, {10, 10, 20, 20}},
    };
    Testing::UIFixture fixture;
    for (const Case& c : cases) {
        auto object = fixture.Element(c.label, {}, c.size, c.position);
        auto rect = object->GetComponent<RectTransform>();
        // Element has already set size and position with collapsed anchors. The expected
        // rectangles hold because changing anchors and pivot afterwards leaves those two values as
        // they are.
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        ExpectRect(rect->ScreenBounds(), c.screen, c.label);
    }
}

TEST(UILayoutTest, ChildrenFollowParentsRotationScaleAndReferenceHeight) {
    Testing::UIFixture fixture;
    auto parent = fixture.Element("parent", {0.5f, 0.5f}, {200, 100});
    auto child = fixture.Element("child", {1, 0.5f}, {20, 20}, {}, parent.get());
    auto childRect = child->GetComponent<RectTransform>();
    // The child sits at the parent's right edge: 100 units right of the centre.
    EXPECT_NEAR(childRect->ScreenPosition().x, 500 + 200, 0.01f);
    // A quarter turn carries the child from the right of the parent's centre to straight above it,
    // since y points up. The 100 units are still 200 pixels.
    parent->Transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(childRect->ScreenPosition().x, 500, 0.01f);
    EXPECT_NEAR(childRect->ScreenPosition().y, 1000 + 200, 0.01f);
    parent->Transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(childRect->ScreenPosition().y, 1000 + 100, 0.01f);
    // The child is 20 units wide, halved by the parent's scale and doubled by the canvas factor,
    // so 20 pixels around (500, 1100). A square turned by 90 degrees keeps the same bounds.
    ExpectRect(childRect->ScreenBounds(), {490, 1090, 20, 20}, "scaled child");

    // A reference height makes the factor follow the screen.
    fixture.canvas->SetReferenceHeight(500);
    // The factor is screen height over reference height: 1000 / 500 = 2, then 250 / 500 = 0.5. The
    // fixture had set 2 as well, so it is the second size that shows the factor moving.
    fixture.ui.Refresh({400, 1000});
    EXPECT_FLOAT_EQ(fixture.canvas->ScaleFactor(), 2.0f);
    fixture.ui.Refresh({400, 250});
    EXPECT_FLOAT_EQ(fixture.canvas->ScaleFactor(), 0.5f);
}

TEST(UILayoutTest, SetScreenPositionPutsThePivotOnThePoint) {
    Testing::UIFixture fixture;
    auto parent = fixture.Element("parent", {0.2f, 0.7f}, {300, 100}, {15, -30});
    // With the parent turned, scaled and off centre, the setter has to undo the whole chain of
    // transforms to reach the requested pixel.
    parent->Transform().SetLocalEulerAngles({0, 0, 30});
    parent->Transform().SetLocalScale({1.5f, 1.5f, 1});
    auto child = fixture.Element("child", {0, 1}, {20, 20}, {}, parent.get());
    auto rect = child->GetComponent<RectTransform>();
    rect->SetScreenPosition({123, 456});
    EXPECT_NEAR(rect->ScreenPosition().x, 123, 0.01f);
    EXPECT_NEAR(rect->ScreenPosition().y, 456, 0.01f);
}

TEST(UILayoutTest, CanvasTakesTheSafeAreaAndRejectsBadFactors) {
    Testing::UIFixture fixture;
    // The area is given to the UI system, and the canvas takes it over at the next Refresh.
    fixture.ui.SetSafeArea(Rect{0, 80, 1000, 1840});
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_EQ(fixture.canvas->SafeArea(), (Rect{0, 80, 1000, 1840}));
    // Without a fixed area the canvas falls back to the full screen of the next Refresh, whatever
    // its size.
    fixture.ui.SetSafeArea(std::nullopt);
    fixture.ui.Refresh({640, 480});
    EXPECT_EQ(fixture.canvas->SafeArea(), (Rect{0, 0, 640, 480}));
    // Both setters throw at the call itself, so no Refresh is needed to see the refusal.
    EXPECT_THROW(fixture.canvas->SetScaleFactor(0), std::invalid_argument);
    EXPECT_THROW(fixture.canvas->SetReferenceHeight(-1), std::invalid_argument);
}

TEST(UILayoutTest, SafeAreaInsetsParseAndFollowTheScreen) {
    struct Case {
        const char* text;
        // nullopt marks a text that Parse must refuse.
        std::optional<SafeAreaInsets> insets;
    };
    // Accepted are exactly four whole numbers, none negative, with single commas between them: no
    // spaces, fractions or trailing comma. The order is left, top, right, bottom, as the
    // rectangles further down show.
    const Case cases[] = {{"0,132,0,102", SafeAreaInsets{0, 132, 0, 102}},
                          {"1,2,3,4", SafeAreaInsets{1, 2, 3, 4}},
                          {"0,0,0", std::nullopt},
                          {"0,0,0,0,0", std::nullopt},
                          {"0,-1,0,0", std::nullopt},
                          {"0, 1,0,0", std::nullopt},
                          {"0,1.5,0,0", std::nullopt},
                          {"0,1,0,0,", std::nullopt},
                          {"", std::nullopt},
                          {"a,b,c,d", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(SafeAreaInsets::Parse(c.text), c.insets) << c.text;
    EXPECT_EQ(SafeAreaInsets::Parse("5,6,7,8")->ToString(), "5,6,7,8");

    // Origin bottom left: the top inset shortens the rectangle, the bottom one lifts it.
    Testing::UIFixture fixture;
    fixture.ui.SetSafeAreaInsets(SafeAreaInsets{10, 132, 20, 102});
    fixture.ui.Refresh({1000, 2000});
    // Left 10 and bottom 102 give the origin; the width is 1000 - 10 - 20 = 970 and the height
    // 2000 - 132 - 102 = 1766.
    EXPECT_EQ(fixture.canvas->SafeArea(), (Rect{10, 102, 970, 1766}));
    fixture.ui.Refresh({2000, 1000});  // turned: the insets stay, the rectangle follows
    EXPECT_EQ(fixture.canvas->SafeArea(), (Rect{10, 102, 1970, 766}));
    // Insets larger than the screen leave an empty rectangle inside it.
    fixture.ui.SetSafeAreaInsets(SafeAreaInsets{600, 0, 600, 0});
    fixture.ui.Refresh({1000, 2000});
    // 1000 - 600 - 600 would be -200, so the width stops at 0 while x keeps the left inset.
    EXPECT_EQ(fixture.canvas->SafeArea(), (Rect{600, 0, 0, 2000}));
    // A fixed rectangle replaces the insets.
    fixture.ui.SetSafeArea(Rect{0, 0, 50, 50});
    fixture.ui.Refresh({1000, 2000});
    EXPECT_EQ(fixture.canvas->SafeArea(), (Rect{0, 0, 50, 50}));
}

TEST(UILayoutTest, ElementsAreFoundByPathFromBelowTheRootOrFromANamedCanvas) {
    Testing::UIFixture fixture;
    auto panel = fixture.Element("panel", {0.5f, 0.5f}, {100, 100});
    fixture.Element("ok", {0.5f, 0.5f}, {10, 10}, {}, panel.get());
    // 5000 units are 10000 pixels to the right, far outside the screen, so this element is active
    // but not visible.
    fixture.Element("offScreen", {0.5f, 0.5f}, {10, 10}, {5000, 0}, panel.get());
    // Made in the scene and not under the fixture's root, so it is a second, separate canvas with
    // its own elements.
    auto prompt = fixture.scene.CreateGameObject("prompt");
    prompt->AddComponent<RectTransform>();
    auto own = prompt->AddComponent<Canvas>();
    // Puts the canvas object's own name at the front of its elements' paths. The fixture's canvas
    // leaves this off, so "root" is part of no path.
    own->SetNamedInPaths(true);
    fixture.ui.AddCanvas(own);
    fixture.Element("retry", {0.5f, 0.2f}, {10, 10}, {}, prompt.get());
    fixture.ui.Refresh(Testing::UIFixture::kScreen);

    EXPECT_TRUE(fixture.ui.FindVisible("panel/ok"));
    EXPECT_TRUE(fixture.ui.FindVisible("ok")) << "a name may skip the elements above it";
    EXPECT_FALSE(fixture.ui.FindVisible("root/panel/ok"));
    EXPECT_FALSE(fixture.ui.FindVisible("panel/offScreen"));
    EXPECT_TRUE(fixture.ui.FindVisible("prompt/retry"));
    // In a named canvas the short form does not work: the path has to start with the canvas name.
    EXPECT_FALSE(fixture.ui.FindVisible("retry"));
    std::vector<std::string> paths;
    for (const UISystem::Element& element : fixture.ui.VisibleElements())
        paths.push_back(element.path);
    // Parents come before their children and the canvases follow in the order they were added. The
    // named canvas is listed itself, the root is not.
    EXPECT_EQ(paths, (std::vector<std::string>{"panel", "panel/ok", "prompt", "prompt/retry"}));
    // Hiding the parent is enough to take the child out of the visible elements after the next
    // Refresh.
    panel->SetActive(false);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    EXPECT_FALSE(fixture.ui.FindVisible("panel/ok"));
}

}  // namespace
}  // namespace Engine::UI
