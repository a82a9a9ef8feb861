/*
 * Drives the UI system with simulated presses and checks which control claims the pointer and
 * which reacts to it. A test builds elements on the fixture's canvas, refreshes the layout, then
 * feeds frames in which the pointer is down or up. The fixture routes the input of a frame before
 * it refreshes the layout, so whatever is added or changed has to be refreshed before the next
 * press. Outcomes are read from the input's claim flag and from values that event subscribers
 * write into locals of the test.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFixture.h"

namespace Engine::UI {
namespace {

// The click count is filled in by the tests, not by AddButton: they subscribe once the struct sits
// in their own local, because the lambda captures that local by reference.
struct ButtonUnderTest {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<Button> button;
    int clicks = 0;
};

// A 100 x 100 unit button (200 x 200 pixels) centred on the screen point (500, 1000).
ButtonUnderTest AddButton(Testing::UIFixture& fixture, const std::string& name,
                          GameObject* parent = nullptr) {
    ButtonUnderTest result;
    // The anchor (0.5, 0.5) of the 500 x 1000 unit canvas is (250, 500) units, or (500, 1000)
    // pixels at scale 2. The button therefore covers x 400..600 and y 900..1100.
    result.object = fixture.Element(name, {0.5f, 0.5f}, {100, 100}, {}, parent);
    result.object->AddComponent<Image>("roundedRect");
    result.button = result.object->AddComponent<Button>();
    // Frame routes input before its own refresh, so without this one the first press would be
    // routed before the new button had been laid out.
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    return result;
}

TEST(UIPointerTest, PressOnAButtonIsClaimedAndClicksOnRelease) {
    Testing::UIFixture fixture;
    ButtonUnderTest b = AddButton(fixture, "button");
    b.button->Clicked.Subscribe([&] { ++b.clicks; });

    fixture.Frame({520, 980}, true);
    EXPECT_TRUE(fixture.input.PointerClaimed());
    EXPECT_TRUE(b.button->IsPressed());
    EXPECT_EQ(b.clicks, 0);
    // The release point differs from the press point but is still inside the button, so a small
    // movement must not cost the click.
    fixture.Frame({530, 990}, false);
    EXPECT_EQ(b.clicks, 1);
    EXPECT_FALSE(b.button->IsPressed());

    // Elsewhere: not claimed, no click.
    fixture.Tap({100, 100});
    EXPECT_FALSE(fixture.input.PointerClaimed());
    EXPECT_EQ(b.clicks, 1);

    // Pressed on the button, released off it: claimed, but no click.
    fixture.Frame({500, 1000}, true);
    fixture.Frame({900, 1900}, false);
    EXPECT_EQ(b.clicks, 1);
}

TEST(UIPointerTest, UnusableControlsTakeThePressButNoClick) {
    // The last two fields are the expected results. They differ for a control that is merely not
    // interactable: it still claims the press but raises no click.
    struct Case {
        const char* label;
        bool interactable, groupInteractable, groupBlocks;
        bool claimed, clicked;
    };
    const Case cases[] = {
        {"usable", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"in a group that is not interactable", true, false, true, true, false},
        {"in a group that lets pointers through", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        Testing::UIFixture fixture;
        auto panel = fixture.Element("panel", {0.5f, 0.5f}, {400, 400});
        auto group = panel->AddComponent<CanvasGroup>();
        group->SetInteractable(c.groupInteractable);
        group->SetBlocksPointer(c.groupBlocks);
        ButtonUnderTest b = AddButton(fixture, "button", panel.get());
        b.button->SetInteractable(c.interactable);
        b.button->Clicked.Subscribe([&] { ++b.clicks; });
        // AddButton refreshed before the button's own interactable flag was set, so the layout is
        // refreshed again before the press.
        fixture.ui.Refresh(Testing::UIFixture::kScreen);

        fixture.Frame({500, 1000}, true);
        EXPECT_EQ(fixture.input.PointerClaimed(), c.claimed) << c.label;
        fixture.Frame({500, 1000}, false);
        EXPECT_EQ(b.clicks, c.clicked ? 1 : 0) << c.label;
    }
}

TEST(UIPointerTest, TopmostElementTakesThePressAndHiddenOnesNone) {
    Testing::UIFixture fixture;
    ButtonUnderTest below = AddButton(fixture, "below");
    // Both buttons are children of the root with the same rectangle, so only the order of creation
    // separates them: the later one is on top.
    ButtonUnderTest above = AddButton(fixture, "above");
    below.button->Clicked.Subscribe([&] { ++below.clicks; });
    above.button->Clicked.Subscribe([&] { ++above.clicks; });
    fixture.Tap({500, 1000});
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);

    above.object->SetActive(false);
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    fixture.Tap({500, 1000});
    EXPECT_EQ(below.clicks, 1);

    // A label over a button (not a pointer target) leaves the press to the button; an image that is a
    // pointer target but has no handler takes it, so nothing below clicks.
    auto blocker = fixture.Element("blocker", {0.5f, 0.5f}, {500, 1000});
    blocker->AddComponent<Image>();
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    fixture.Tap({500, 1000});
    EXPECT_TRUE(fixture.input.PointerClaimed());
    // Still the single click from the previous tap; the blocked tap adds none.
    EXPECT_EQ(below.clicks, 1);
}

// Two canvases with a button each at the same place: the press goes to the canvas of the higher
// sorting order, whichever it is and whichever canvas was added first.
TEST(UIPointerTest, ThePressGoesToTheCanvasOfTheHigherSortingOrder) {
    struct Case {
        int mainOrder;
        int popupOrder;
        bool popupWins;
    };
    // The fixture adds its own canvas first and the popup second, so the rows where main wins show
    // that the order of adding does not decide. The negative orders check that values are compared
    // with their sign.
    for (const Case& c : {Case{0, 10, true}, Case{10, 0, false}, Case{-5, -1, true}, Case{3, -3, false}}) {
        SCOPED_TRACE(std::to_string(c.mainOrder) + " under " + std::to_string(c.popupOrder));
        Testing::UIFixture fixture;
        auto popupRoot = fixture.scene.CreateGameObject("popup");
        auto popupCanvas = popupRoot->AddComponent<Canvas>();
        // The same scale as the fixture's canvas, so that both buttons cover the same pixels and
        // compete for the tap.
        popupCanvas->SetScaleFactor(2);
        popupRoot->AddComponent<RectTransform>();
        fixture.ui.AddCanvas(popupCanvas);
        fixture.canvas->SetSortingOrder(c.mainOrder);
        popupCanvas->SetSortingOrder(c.popupOrder);
        ButtonUnderTest main = AddButton(fixture, "main");
        ButtonUnderTest popup = AddButton(fixture, "popupButton", popupRoot.get());
        main.button->Clicked.Subscribe([&] { ++main.clicks; });
        popup.button->Clicked.Subscribe([&] { ++popup.clicks; });

        fixture.Tap({500, 1000});
        EXPECT_TRUE(fixture.input.PointerClaimed());
        EXPECT_EQ(popup.clicks, c.popupWins ? 1 : 0);
        EXPECT_EQ(main.clicks, c.popupWins ? 0 : 1);

        // Swapped while both are up: the next press follows the new order.
        fixture.canvas->SetSortingOrder(c.popupOrder);
        popupCanvas->SetSortingOrder(c.mainOrder);
        fixture.ui.Refresh(Testing::UIFixture::kScreen);
        fixture.Tap({500, 1000});
        EXPECT_EQ(popup.clicks, 1);
        EXPECT_EQ(main.clicks, 1);
    }
}

TEST(UIPointerTest, PressOnAChildGoesToTheNearestHandlerAbove) {
    Testing::UIFixture fixture;
    ButtonUnderTest b = AddButton(fixture, "button");
    b.button->Clicked.Subscribe([&] { ++b.clicks; });
    // The icon is 120 pixels square around the button's centre, so the tap lands on it first. It
    // has an Image but no handler of its own, and the press has to climb to the parent button.
    auto icon = fixture.Element("icon", {0.5f, 0.5f}, {60, 60}, {}, b.object.get());
    icon->AddComponent<Image>("gear");
    fixture.ui.Refresh(Testing::UIFixture::kScreen);
    fixture.Tap({500, 1000});
    EXPECT_EQ(b.clicks, 1);
}

TEST(UIPointerTest, TogglesFlipAndSlidersFollowTheDrag) {
    Testing::UIFixture fixture;
    // Anchor y 0.8 of 2000 pixels puts the centre at y 1600, where the taps below land.
    auto toggleObject = fixture.Element("toggle", {0.5f, 0.8f}, {100, 100});
    toggleObject->AddComponent<Image>();
    auto toggle = toggleObject->AddComponent<Toggle>();
    std::vector<bool> values;
    toggle->ValueChanged.Subscribe([&](bool on) { values.push_back(on); });
    auto sliderObject = fixture.Element("slider", {0.5f, 0.2f}, {400, 40});
    sliderObject->AddComponent<Image>();
    auto slider = sliderObject->AddComponent<Slider>();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    auto fill = fixture.Element("fill", {0, 0}, {0, 0}, {}, sliderObject.get());
    slider->SetFillRect(fill->FindComponent<RectTransform>());
    fixture.ui.Refresh(Testing::UIFixture::kScreen);

    fixture.Tap({500, 1600});
    fixture.Tap({500, 1600});
    // The first tap reports false, so the toggle starts switched on.
    EXPECT_EQ(values, (std::vector<bool>{false, true}));

    // The slider spans x 100..900 pixels at y 400.
    fixture.Frame({300, 400}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 3);  // 2.5 rounded
    // The pointer stays down between these frames, so this is a drag and not a new press: (820 -
    // 100) / 800 is 0.9, hence 9.
    fixture.Frame({820, 400}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 9);
    // Far past the right end, and even off the screen, the drag still belongs to the slider and
    // its value stops at the maximum.
    fixture.Frame({2000, 400}, true);
    fixture.Frame({2000, 400}, false);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    // The fill shows the value through its right anchor: 10 of 10 is the fraction 1.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->AnchorMax().x, 1.0f);
}

TEST(UIPointerTest, ADestroyedButtonBetweenPressAndReleaseIsForgotten) {
    Testing::UIFixture fixture;
    ButtonUnderTest b = AddButton(fixture, "button");
    b.button->Clicked.Subscribe([&] { ++b.clicks; });
    fixture.Frame({500, 1000}, true);
    b.object->Destroy();
    // The test drops its own references too, so that it does not keep the button alive when the
    // release is routed. The counter lives in the local struct and can still be read afterwards.
    b.button.reset();
    b.object.reset();
    fixture.Frame({500, 1000}, false);
    EXPECT_EQ(b.clicks, 0);
}

}  // namespace
}  // namespace Engine::UI
