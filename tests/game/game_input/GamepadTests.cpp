// A gamepad as swipes and restarts: the pure per-frame stepper over a table of frames, and the pad's
// commands reaching the game through the swipe input (with its restrictions) and the shortcuts.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_input/GamepadSwipes.h"
#include "game/game_input/InputLock.h"
#include "game/game_input/KeyboardShortcuts.h"
#include "game/game_input/MobileInput.h"

#include "SwipeTestSupport.h"

namespace GameInput {
namespace {

using Engine::GamepadButton;
using Engine::GamepadState;
using Engine::Vector2;
using Engine::Vector2Int;

// Builds a connected pad. A default GamepadState, by contrast, serves below as the disconnected
// one.
GamepadState Pad(Vector2 stick, std::vector<GamepadButton> held = {}) {
    GamepadState state;
    state.connected = true;
    state.leftStick = stick;
    for (GamepadButton button : held)
        state.Set(button, true);
    return state;
}

// Pairs one frame's pad state with the commands that this frame alone must give. Empty braces
// stand for no swipe, no restart and no confirm.
struct Frame {
    GamepadState state;
    GamepadCommands expected;
};

// The frames of a case are steps of one sequence: the same state can fire on one frame and be
// silent on the next, depending on what came before.
struct Case {
    std::string name;
    std::vector<Frame> frames;
};

// Fills the swipe's place where only a button is expected, since restart and confirm follow it in
// the initialiser.
constexpr Vector2Int kNone = Vector2Int::Zero();

TEST(GamepadSwipes, OneCommandPerPush) {
    const GamepadState centred = Pad({0, 0});
    const GamepadState disconnected;
    // The stick has two limits. A push of 0.5 stays silent and 0.7 fires, while after a push a
    // return to 0.3 is not enough and 0.2 re-arms. The gap keeps a stick that wavers around the
    // firing limit from swiping repeatedly.
    const std::vector<Case> cases = {
        {"stick right, held, then back: one swipe",
         {{centred, {}},
          {Pad({0.8f, 0.1f}), {Vector2Int::Right()}},
          {Pad({1, 0}), {}},
          {Pad({0.9f, 0}), {}},
          {centred, {}},
          {Pad({0.7f, 0}), {Vector2Int::Right()}}}},
        {"each direction of the stick, y up",
         {{Pad({0, 0.9f}), {Vector2Int::Up()}},
          {centred, {}},
          {Pad({0, -0.9f}), {Vector2Int::Down()}},
          {centred, {}},
          {Pad({-0.9f, 0.2f}), {Vector2Int::Left()}}}},
        {"inside the dead zone nothing fires",
         {{Pad({0.5f, 0}), {}}, {Pad({0.3f, -0.4f}), {}}, {Pad({-0.45f, 0.45f}), {}}}},
        {"the stick re-arms only near the centre",
         {{Pad({0.9f, 0}), {Vector2Int::Right()}},
          {Pad({0.3f, 0}), {}},
          {Pad({0.9f, 0}), {}},
          {Pad({0.2f, 0}), {}},
          {Pad({0.9f, 0}), {Vector2Int::Right()}}}},
        {"swinging the pushed stick to another side does not fire again",
         {{Pad({0.9f, 0}), {Vector2Int::Right()}}, {Pad({0.6f, 0.6f}), {}}, {Pad({0, 0.9f}), {}}}},
        {"a diagonal tie goes vertical",
         {{Pad({0.7f, 0.7f}), {Vector2Int::Up()}},
          {centred, {}},
          {Pad({-0.7f, -0.7f}), {Vector2Int::Down()}}}},
        {"the D-pad swipes on each press, not while held",
         {{Pad({0, 0}, {GamepadButton::DpadLeft}), {Vector2Int::Left()}},
          {Pad({0, 0}, {GamepadButton::DpadLeft}), {}},
          {centred, {}},
          {Pad({0, 0}, {GamepadButton::DpadLeft}), {Vector2Int::Left()}},
          {Pad({0, 0}, {GamepadButton::DpadLeft, GamepadButton::DpadDown}), {Vector2Int::Down()}}}},
        {"D-pad buttons pressed together: the first of up, right, down, left",
         {{Pad({0, 0}, {GamepadButton::DpadLeft, GamepadButton::DpadRight}), {Vector2Int::Right()}}}},
        {"the D-pad takes the frame over the stick, which stays pushed",
         {{Pad({0, -0.9f}, {GamepadButton::DpadUp}), {Vector2Int::Up()}}, {Pad({0, -0.9f}), {}}}},
        {"West restarts and South confirms once per press; the other faces do nothing",
         {{Pad({0, 0}, {GamepadButton::West}), {kNone, true}},
          {Pad({0, 0}, {GamepadButton::West}), {}},
          {Pad({0, 0}, {GamepadButton::East, GamepadButton::North}), {}},
          {Pad({0, 0}, {GamepadButton::South}), {kNone, false, true}},
          {Pad({0, 0}, {GamepadButton::South, GamepadButton::West}), {kNone, true}},
          {centred, {}},
          {Pad({0, 0}, {GamepadButton::West}), {kNone, true}}}},
        {"a disconnect forgets the held state",
         {{Pad({0.9f, 0}, {GamepadButton::West}), {Vector2Int::Right(), true}},
          {disconnected, {}},
          {Pad({0.9f, 0}, {GamepadButton::West}), {Vector2Int::Right(), true}}}},
        {"a disconnected pad's leftovers are ignored",
         {{[] {
               // Pad marks its result as connected, so the flag is cleared afterwards, inside a
               // lambda that is called on the spot to fit into the table.
               GamepadState ghost = Pad({1, 0}, {GamepadButton::DpadUp, GamepadButton::West});
               ghost.connected = false;
               return ghost;
           }(),
           {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stepper for each case, because it remembers the held buttons and the pushed stick
        // between steps.
        GamepadSwipes pad;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            // Every frame is stepped, the silent ones too, since they are what holds, releases or
            // re-arms the stick and buttons.
            const GamepadCommands got = pad.Step(c.frames[i].state);
            EXPECT_EQ(got.swipe, c.frames[i].expected.swipe) << Testing::Text(got.swipe);
            EXPECT_EQ(got.restart, c.frames[i].expected.restart);
            EXPECT_EQ(got.confirm, c.frames[i].expected.confirm);
        }
    }
}

class Gamepad : public Testing::SwipeInputTest {};

TEST_F(Gamepad, PadSwipesPassTheRestrictionsAndWestRestarts) {
    SwipeInput& swipeInput = Create<MobileInput>();
    // Swipes and shortcuts read the same device by separate routes, which lets the test lock one
    // and watch the other.
    KeyboardShortcuts shortcuts(device, game.Token());
    std::vector<int64_t> restarts;
    shortcuts.RestartPressed.Subscribe([&] { restarts.push_back(Frame()); });
    int confirms = 0;
    shortcuts.ConfirmPressed.Subscribe([&] { ++confirms; });
    auto lock = std::make_shared<InputLock>();

    int frames = 0;
    // Called once for each stepped frame, before the game reads the device, so the counter is 1 on
    // the first frame and the conditions below form a timetable.
    feed = [&] {
        ++frames;
        // Pushed for three frames, 2 to 4, yet only the first may swipe.
        GamepadState state = Pad({frames >= 2 && frames <= 4 ? 0.9f : 0.0f, 0});
        state.Set(GamepadButton::DpadDown, frames == 6 || frames == 10);
        state.Set(GamepadButton::West, frames == 8);
        // Held on frames 11 and 12, which must count as one press.
        state.Set(GamepadButton::South, frames >= 11);
        // The lock arrives between the D-pad's two presses, so frame 6 gets through and frame 10
        // does not.
        if (frames == 9)
            swipeInput.AddRestriction(lock);
        device.FeedGamepad(state);
    };
    platform.StepFrames(12);
    // The stick's push on frame 2, the D-pad on frame 6; the D-pad on frame 10 is vetoed by the lock.
    EXPECT_EQ(Directions(), (std::vector<Vector2Int>{Vector2Int::Right(), Vector2Int::Down()}));
    // Stops the test here if the count is off, because the next check indexes both entries.
    ASSERT_EQ(swipes.size(), 2u);
    // The distance between the pushes is compared, 6 - 2 = 4 frames, so the frame number at which
    // the test began does not matter.
    EXPECT_EQ(swipes[0].frame + 4, swipes[1].frame);
    EXPECT_EQ(restarts.size(), 1u);
    // South is pressed after the lock was added on frame 9 and is still heard: restrictions hold
    // back swipes, not shortcuts.
    EXPECT_EQ(confirms, 1) << "South held from frame 11";
}

}  // namespace
}  // namespace GameInput
