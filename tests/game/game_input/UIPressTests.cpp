// Presses that begin on the UI never become swipes; presses elsewhere still do.

#include <gtest/gtest.h>

#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include "game/game_input/MobileInput.h"
#include "game/game_input/PCInput.h"

#include "SwipeTestSupport.h"

namespace GameInput {
namespace {

using Engine::Vector2;
using Engine::Vector2Int;

// Sets a button under the drag's start point and runs each input against it: the displacement is
// long enough for a swipe, so where the press begins is what decides.
class UIPress : public Testing::SwipeInputTest {
protected:
    UIPress() {
        ui.Attach(platform, device);
        auto root = scene.CreateGameObject("root");
        auto canvas = root->AddComponent<Engine::UI::Canvas>();
        ui.AddCanvas(canvas);
        // A 200 x 200 pixel button around the drag's start point.
        auto object = root->CreateChild("button");
        auto rect = object->AddComponent<Engine::UI::RectTransform>();
        rect->SetSizeDelta({200, 200});
        rect->SetScreenPosition(kStart);
        object->AddComponent<Engine::UI::Image>();
        button = object->AddComponent<Engine::UI::Button>();
        button->Clicked.Subscribe([this] { ++clicks; });
        platform.StepFrames(1);
    }

    Engine::Scene scene;
    Engine::RenderAssets assets;
    // Built from assets, which is why that member stands before it.
    Engine::UI::UISystem ui{assets};
    std::shared_ptr<Engine::UI::Button> button;
    int clicks = 0;
};

TEST_F(UIPress, ADragThatBeginsOnAButtonIsNoSwipeAndOneElsewhereIs) {
    for (bool mobile : {true, false}) {
        SCOPED_TRACE(mobile ? "MobileInput" : "PCInput");
        swipes.clear();
        if (mobile)
            Create<MobileInput>();
        else
            Create<PCInput>();
        // Ends 200 pixels past the button's edge, at x 840: leaving the button does not free the
        // press, and the later count of one shows it is no click either.
        Drag({300, 0});
        EXPECT_TRUE(swipes.empty());

        // 60 pixels, 3600 when squared, is beyond mobile's early 2500 but not the mouse's 4000, so
        // one input fires during the drag and the other on release.
        script.Drag({100, 100}, {160, 100}, 4);
        Play();
        EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int(1, 0)});

        // A disabled button still takes the press: no swipe, no click.
        button->SetInteractable(false);
        swipes.clear();
        Drag({0, -300});
        EXPECT_TRUE(swipes.empty());
        // Restored for the next input's pass and for the tap after the loop.
        button->SetInteractable(true);
    }
    // Tapping it clicks.
    script.Tap(kStart);
    Play();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace GameInput
