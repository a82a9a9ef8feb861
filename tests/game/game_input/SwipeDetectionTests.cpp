// Gestures of the pointer becoming swipes: thresholds, direction choice, early firing, long drags and
// the end of the detection loop. Both inputs run the same cases; they differ in the early threshold.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_input/MobileInput.h"
#include "game/game_input/PCInput.h"

#include "SwipeTestSupport.h"

namespace GameInput {
namespace {

using Engine::Vector2;
using Engine::Vector2Int;
using Testing::SwipeInputTest;

enum class Kind { Mobile, PC };

class SwipeDetection : public SwipeInputTest {
protected:
    SwipeInput& Make(Kind kind) {
        swipes.clear();
        if (kind == Kind::Mobile)
            return Create<MobileInput>();
        return Create<PCInput>();
    }
};

constexpr Kind kKinds[] = {Kind::Mobile, Kind::PC};

const char* Name(Kind kind) {
    return kind == Kind::Mobile ? "MobileInput" : "PCInput";
}

TEST_F(SwipeDetection, ADragInEachDirectionGivesOneSwipeOfThatDirection) {
    for (Kind kind : kKinds) {
        for (Vector2Int direction : Engine::kDirections) {
            SCOPED_TRACE(::testing::Message() << Name(kind) << " " << Testing::Text(direction));
            Make(kind);
            Drag(Vector2(static_cast<float>(direction.x), static_cast<float>(direction.y)) * 100);
            EXPECT_EQ(Directions(), std::vector<Vector2Int>{direction});
        }
    }
}

TEST_F(SwipeDetection, ThresholdsAndDirectionChoice) {
    // The drag reaches its end one frame after the press and is released on the frame after that, so
    // an early swipe is raised one frame before the release.
    struct Case {
        Vector2 displacement;
        Vector2Int expected;  // (0, 0): no swipe
        bool earlyOnMobile;
        bool earlyOnPC;
    };
    const Case cases[] = {
        {{40, 0}, Vector2Int::Right(), false, false},   // 1600 >= 1000, on release
        {{30, 0}, Vector2Int::Zero(), false, false},    // 900 < 1000
        {{30, 10}, Vector2Int::Right(), false, false},  // exactly 1000 is enough
        {{30, 9}, Vector2Int::Zero(), false, false},    // 981
        {{0, 51}, Vector2Int::Up(), true, false},       // 2601: beyond mobile's 2500, not the mouse's 4000
        {{50, 0}, Vector2Int::Right(), false, false},   // exactly 2500 does not fire early
        {{0, -64}, Vector2Int::Down(), true, true},     // 4096 > 4000
        {{40, -40}, Vector2Int::Down(), true, false},   // a tie goes vertical
        {{40, 40}, Vector2Int::Up(), true, false},
        {{-35, 10}, Vector2Int::Left(), false, false},  // the dominant axis wins
        {{45, -20}, Vector2Int::Right(), false, false},
        {{20, -45}, Vector2Int::Down(), false, false},
        {{-45, -40}, Vector2Int::Left(), true, false},  // 3625
    };
    for (Kind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << Name(kind) << " (" << c.displacement.x << ", " << c.displacement.y << ")");
            Make(kind);
            const int64_t pressFrame = Frame() + 1;
            Drag(c.displacement, 1);
            if (c.expected == Vector2Int::Zero()) {
                EXPECT_TRUE(swipes.empty());
                continue;
            }
            ASSERT_EQ(swipes.size(), 1u);
            EXPECT_EQ(swipes[0].direction, c.expected);
            const bool early = kind == Kind::Mobile ? c.earlyOnMobile : c.earlyOnPC;
            EXPECT_EQ(swipes[0].frame, pressFrame + (early ? 1 : 2));
        }
    }
}

TEST_F(SwipeDetection, StaticDirectionOfADisplacement) {
    const std::pair<Vector2, Vector2Int> cases[] = {
        {{0, 0}, Vector2Int::Up()},       {{40, -40}, Vector2Int::Down()}, {{-40, 40}, Vector2Int::Up()},
        {{41, -40}, Vector2Int::Right()}, {{-41, 40}, Vector2Int::Left()}, {{0, -0.5f}, Vector2Int::Down()},
    };
    for (const auto& [displacement, expected] : cases)
        EXPECT_EQ(SwipeInput::GetSwipe(displacement), expected) << displacement.x << ", " << displacement.y;
}

TEST_F(SwipeDetection, ALongDragFiresAgainFromWhereThePointerIsAfterEachSwipe) {
    // 10 pixels a frame, 300 in all. Each gesture starts on the frame after the previous swipe.
    struct Case {
        Kind kind;
        std::vector<int64_t> framesAfterPress;
    };
    const Case cases[] = {
        // starts 0, 70, 140, 210, 280; fires beyond 50 at 60, 130, 200, 270; the last 20 are too short
        {Kind::Mobile, {6, 13, 20, 27}},
        // starts 0, 80, 160, 240; fires beyond 63.2 at 70, 150, 230; 60 left on release still counts
        {Kind::PC, {7, 15, 23, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.kind));
        Make(c.kind);
        const int64_t pressFrame = Frame() + 1;
        script.Drag(kStart, kStart + Vector2{-300, 0}, 30);
        Play();
        std::vector<int64_t> frames;
        for (const Testing::RecordedSwipe& swipe : swipes) {
            EXPECT_EQ(swipe.direction, Vector2Int::Left());
            frames.push_back(swipe.frame - pressFrame);
        }
        EXPECT_EQ(frames, c.framesAfterPress);
    }
}

TEST_F(SwipeDetection, AMoveFedWithTheReleaseIsNotMeasured) {
    // The pointer jumps 200 pixels in the same poll that lifts it: the last frame it was down measured
    // no displacement.
    for (Kind kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        SwipeInput& swipeInput = Make(kind);
        script.Tap(kStart);  // pressed on one frame...
        feed = [this] {
            if (device.PointerUp())
                device.FeedPointerPosition(kStart + Vector2{200, 0});  // ...lifted far away on the next
        };
        platform.StepFrame();
        EXPECT_TRUE(swipeInput.HasInput());
        EXPECT_EQ(swipeInput.ScreenPosition(), kStart);
        platform.StepFrame();
        EXPECT_FALSE(swipeInput.HasInput());
        platform.StepFrames(3);
        EXPECT_TRUE(swipes.empty());
        feed = nullptr;
    }
}

TEST_F(SwipeDetection, PointerHeldStillOrTappedGivesNothing) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        Make(kind);
        script.Drag(kStart, kStart, 20);
        script.Tap(kStart + Vector2{100, 100});
        Play();
        EXPECT_TRUE(swipes.empty());
    }
}

TEST_F(SwipeDetection, StoresTheCameraItWasGiven) {
    SwipeInput& swipeInput = Make(Kind::Mobile);
    EXPECT_EQ(swipeInput.MainCamera(), &camera);
    Engine::Camera other;
    swipeInput.SetMainCamera(&other);
    EXPECT_EQ(swipeInput.MainCamera(), &other);
    EXPECT_TRUE(swipeInput.Restrictions().empty());
}

TEST_F(SwipeDetection, CancellingTheGameTokenEndsDetection) {
    Make(Kind::Mobile);
    script.Drag(kStart, kStart + Vector2{0, 20}, 5);
    platform.StepFrames(3);  // mid-gesture
    game.Cancel();
    script.Drag(kStart, kStart + Vector2{0, 200}, 5);
    Play();
    script.PressKey(Engine::Key::UpArrow);
    Play();
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(platform.Loop().TaskScheduler().DetachedTaskCount(), 0u);
}

TEST_F(SwipeDetection, DestroyingTheInputMidGestureStopsItsLoops) {
    Make(Kind::Mobile);
    script.Drag(kStart, kStart + Vector2{0, 200}, 10);
    platform.StepFrames(3);
    input.reset();
    Play();
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(platform.Loop().TaskScheduler().DetachedTaskCount(), 0u);
}

}  // namespace
}  // namespace GameInput
