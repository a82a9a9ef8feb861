// The per-frame pointer and keyboard state: touch phases, edges that last one frame, and the feed rules
// a platform relies on.

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace Engine {
namespace {

TEST(Input, PointerIsTouchZeroFromPressToTheFrameAfterRelease) {
    // What one frame feeds and what must be read back. `phase` and `delta` are compared only when
    // a touch is expected, so their values in the last row are fillers.
    struct Frame {
        Vector2 position;
        bool pressed;
        int touchCount;
        TouchPhase phase;
        Vector2 delta;
        bool down, up;
    };
    // Deltas are measured from the previous frame: (15, 30) - (10, 20) = (5, 10). The release row
    // also moves, by (3, 0), yet its phase is Ended rather than Moved.
    const Frame frames[] = {
        {{10, 20}, true, 1, TouchPhase::Began, {0, 0}, true, false},
        {{10, 20}, true, 1, TouchPhase::Stationary, {0, 0}, false, false},
        {{15, 30}, true, 1, TouchPhase::Moved, {5, 10}, false, false},
        {{18, 30}, false, 1, TouchPhase::Ended, {3, 0}, false, true},
        {{40, 40}, false, 0, TouchPhase::Ended, {0, 0}, false, false},
    };
    Input input;
    int index = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(index++);
        // BeginFrame comes before the feeding because it drops the last frame's edges; called
        // afterwards, it would wipe out the press just fed.
        input.BeginFrame();
        input.FeedPointer(frame.position, frame.pressed);
        EXPECT_EQ(input.PointerHeld(), frame.pressed);
        EXPECT_EQ(input.PointerPosition(), frame.position);
        EXPECT_EQ(input.PointerDown(), frame.down);
        EXPECT_EQ(input.PointerUp(), frame.up);
        ASSERT_EQ(input.TouchCount(), frame.touchCount);
        // With no touch, GetTouch(0) would throw, so the frame's checks end here.
        if (frame.touchCount == 0)
            continue;
        const Touch touch = input.GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, frame.phase);
        EXPECT_EQ(touch.position, frame.position);
        EXPECT_EQ(touch.deltaPosition, frame.delta);
    }
}

TEST(Input, PressAndReleaseWithinOneFrameIsReportedOnce) {
    Input input;
    input.BeginFrame();
    // No BeginFrame between the two feeds: the release must add its edge without erasing that of
    // the press, or a quick tap would be lost.
    input.FeedPointer({5, 5}, true);
    input.FeedPointer({9, 5}, false);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{4, 0}));  // from the press, not the frame start

    input.BeginFrame();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.PointerUp());
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, HoverMovesThePointerWithoutATouch) {
    Input input;
    input.BeginFrame();
    input.FeedPointerPosition({30, 40});
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.PointerPosition(), (Vector2{30, 40}));
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);

    // The press gets a frame of its own, so that the move in the next one reads as Moved and not
    // as Began.
    input.FeedPointer({30, 40}, true);
    input.BeginFrame();
    input.FeedPointerPosition({35, 40});  // a drag: the button stays down
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
    EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST(Input, KeyEdgesLastOneFrameAndIgnoreAutoRepeat) {
    Input input;
    input.BeginFrame();
    input.FeedKey(Key::LeftArrow, true);
    EXPECT_TRUE(input.KeyDown(Key::LeftArrow));
    EXPECT_TRUE(input.KeyHeld(Key::LeftArrow));
    EXPECT_FALSE(input.KeyDown(Key::RightArrow));

    input.BeginFrame();
    // An edge needs a change of the held state, so feeding true to a key already held gives none.
    input.FeedKey(Key::LeftArrow, true);  // repeat of a held key
    EXPECT_FALSE(input.KeyDown(Key::LeftArrow));
    EXPECT_TRUE(input.KeyHeld(Key::LeftArrow));

    input.BeginFrame();
    input.FeedKey(Key::LeftArrow, false);
    EXPECT_TRUE(input.KeyUp(Key::LeftArrow));
    EXPECT_FALSE(input.KeyHeld(Key::LeftArrow));

    // Nothing is fed before the check, so it is BeginFrame alone that ends the KeyUp edge.
    input.BeginFrame();
    EXPECT_FALSE(input.KeyUp(Key::LeftArrow));

    // A tap of a key within one poll: both edges, not held afterwards.
    input.FeedKey(Key::Space, true);
    input.FeedKey(Key::Space, false);
    EXPECT_TRUE(input.KeyDown(Key::Space));
    EXPECT_TRUE(input.KeyUp(Key::Space));
    EXPECT_FALSE(input.KeyHeld(Key::Space));

    // kKeyCount is one past the last key, so this and the -1 below try both sides of the valid
    // range.
    EXPECT_THROW(input.FeedKey(static_cast<Key>(kKeyCount), true), std::out_of_range);
    EXPECT_THROW((void)input.KeyHeld(static_cast<Key>(-1)), std::out_of_range);
}

TEST(Input, ActivityIsAnyPlayerInputOfTheFrameAndNothingElse) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything; each
        // gets the Input to feed as its argument.
        void (*feed)(Input&);
        bool active;
    };
    // A connected gamepad with nothing pressed is not activity; otherwise merely having one
    // plugged in would make every frame active.
    const Case cases[] = {
        {"nothing", [](Input&) {}, false},
        {"the pointer resting where it was",
         [](Input& input) {
             input.FeedPointerPosition({50, 60});
         },
         false},
        {"the pointer moving",
         [](Input& input) {
             input.FeedPointerPosition({51, 60});
         },
         true},
        {"a press",
         [](Input& input) {
             input.FeedPointer({50, 60}, true);
         },
         true},
        {"a key", [](Input& input) { input.FeedKey(Key::Space, true); }, true},
        {"a gamepad at rest",
         [](Input& input) { input.FeedGamepad({.connected = true, .buttons = {}, .leftStick = {}}); }, false},
        {"a gamepad button",
         [](Input& input) {
             GamepadState pad{.connected = true, .buttons = {}, .leftStick = {}};
             pad.Set(GamepadButton::South, true);
             input.FeedGamepad(pad);
         },
         true},
        {"a stick off centre",
         [](Input& input) {
             input.FeedGamepad({.connected = true, .buttons = {}, .leftStick = {0, 0.5f}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        // Puts the pointer at (50, 60) before the frame begins. Feeding that position again is
        // then no movement while (51, 60) is, and the press at the same spot tests the press
        // alone.
        input.FeedPointerPosition({50, 60});
        input.BeginFrame();
        c.feed(input);
        EXPECT_EQ(input.ActiveThisFrame(), c.active);
    }
}

TEST(Input, AHeldPressOrKeyStaysActivityAndItsReleaseIsTheLast) {
    Input input;
    input.BeginFrame();
    input.FeedPointer({5, 5}, true);
    // Nothing is fed in this frame, so the activity can come only from the button still being
    // held.
    input.BeginFrame();
    EXPECT_TRUE(input.ActiveThisFrame()) << "held still";
    // Released where it was pressed, so no movement can be the cause of the activity.
    input.FeedPointer({5, 5}, false);
    EXPECT_TRUE(input.ActiveThisFrame()) << "the release";
    input.BeginFrame();
    EXPECT_FALSE(input.ActiveThisFrame());

    input.FeedKey(Key::Space, true);
    // Ends the frame of the key press, so its edge is gone and only the held state is left to
    // count.
    input.BeginFrame();
    EXPECT_TRUE(input.ActiveThisFrame()) << "a held key";
    input.FeedKey(Key::Space, false);
    // The release belonged to the frame before; with the key up and no edge left, the new frame is
    // idle.
    input.BeginFrame();
    EXPECT_FALSE(input.ActiveThisFrame());
}

}  // namespace
}  // namespace Engine
