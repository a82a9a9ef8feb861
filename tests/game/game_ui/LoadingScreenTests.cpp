// The loading screen's path: fractions, progress, fills and eaten blobs.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "game/game_ui/panels/LoadingScreen.h"

#include "GameUIFixture.h"

namespace GameUI {
namespace {

using Panels::LoadingScreen;

class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        screen = fixture.templates.Instantiate("loadingScreen")->GetComponent<LoadingScreen>();
        fixture.ui.AddCanvas(screen->Owner().GetComponent<Engine::UI::Canvas>());
        screen->SetSdkProgress([this] { return sdk; });
        screen->SetActivate([this] { ++activations; });
        fixture.Frames(1);  // Start
    }

    Testing::GameUIFixture fixture;
    std::shared_ptr<LoadingScreen> screen;
    float sdk = 1;
    int activations = 0;
};

TEST_F(LoadingScreenTest, PathFractionsAreCumulativeDistances) {
    // Waypoints at x -300, 0, 300, 450: segments of 300, 300 and 150 of 750.
    const std::vector<float> expected{0, 0.4f, 0.8f, 1, 1};
    ASSERT_EQ(screen->Percents().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(screen->Percents()[i], expected[i], 1e-6f) << i;
}

TEST_F(LoadingScreenTest, ProgressWaitsForTheSdk) {
    sdk = 0;
    // The curve at its end, the SDK at 0, before the start-up deadline.
    EXPECT_FLOAT_EQ(screen->Progress(screen->sdkDeadline - 1), 0.75f);
    EXPECT_FLOAT_EQ(screen->Progress(0), 0.25f * 0);
    fixture.Frames(120);
    EXPECT_EQ(activations, 0);
    sdk = 1;
    fixture.Frames(2);
    EXPECT_EQ(activations, 1);
    fixture.Frames(2);
    EXPECT_EQ(activations, 1);
}

// An SDK that never reports the end of its start is waited for until the start-up deadline, then
// the game is shown with one warning.
TEST_F(LoadingScreenTest, AnSdkThatNeverReportsIsWaitedForOnlyUntilTheDeadline) {
    sdk = 0;
    screen->sdkDeadline = 3;
    std::vector<std::string> warnings;
    const Engine::Log::Sink previous =
        Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warnings.emplace_back(text);
        });
    EXPECT_FLOAT_EQ(screen->Progress(3), 1.0f);
    fixture.Frames(150);  // 2.5 s
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(warnings.empty());
    fixture.Frames(40);
    Engine::Log::SetSink(previous);
    EXPECT_EQ(activations, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("did not end within 3 s"), std::string::npos) << warnings[0];
}

TEST_F(LoadingScreenTest, ThePlayerFillsItsSegmentAndEatsNewColoursOnce) {
    LoadingScreen::Waypoint& second = screen->waypoints[1];
    Engine::UI::Image* blob = second.blob;
    ASSERT_NE(blob, nullptr);
    // Halfway along the first segment: it fills half of it, where the path says.
    screen->PlaceFor(0.2f);
    EXPECT_FLOAT_EQ(screen->fillers[0]->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(screen->fillers[1]->FillAmount(), 0.0f);
    const Engine::Vector2 a = screen->waypoints[0].point->ScreenPosition();
    const Engine::Vector2 b = screen->waypoints[1].point->ScreenPosition();
    const Engine::Vector2 at =
        screen->player->Owner().FindComponent<Engine::UI::RectTransform>()->ScreenPosition();
    EXPECT_NEAR(at.x, (a.x + b.x) / 2, 0.5f);
    // Nearly at the blob: the player takes its colour as it eats it.
    screen->PlaceFor(0.39f);
    EXPECT_EQ(screen->player->Color(), blob->Color());
    // Two segments on, the ones behind are full; a blob behind of the player's colour is passed, not
    // removed.
    screen->PlaceFor(0.9f);
    EXPECT_FLOAT_EQ(screen->fillers[0]->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(screen->fillers[1]->FillAmount(), 1.0f);
    EXPECT_NEAR(screen->fillers[2]->FillAmount(), 0.5f, 1e-5f);
    EXPECT_EQ(second.blob, blob);
    // One of another colour is eaten and removed.
    screen->player->SetColor(Engine::Color::Black());
    screen->PlaceFor(0.9f);
    EXPECT_EQ(second.blob, nullptr);
    EXPECT_EQ(screen->player->Color(), blob->Color());
    for (Engine::UI::Image* filler : screen->fillers)
        EXPECT_EQ(filler->Color(), blob->Color());
}

}  // namespace
}  // namespace GameUI
