// The desktop keyboard: arrow keys and W A S D as swipes through the same restrictions as gestures,
// and the shell's restart and quit keys as their own events.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/game_input/Controls.h"
#include "game/game_input/InputLock.h"
#include "game/game_input/KeyboardShortcuts.h"
#include "game/game_input/MobileInput.h"
#include "game/game_input/PCInput.h"

#include "SwipeTestSupport.h"

namespace GameInput {
namespace {

using Engine::Key;
using Engine::Vector2Int;

class Keyboard : public Testing::SwipeInputTest {};

TEST_F(Keyboard, DirectionKeysSwipeOnBothInputs) {
    // Each direction appears twice, once for its arrow and once for its letter.
    const std::pair<Key, Vector2Int> cases[] = {
        {Key::UpArrow, Vector2Int::Up()},       {Key::W, Vector2Int::Up()},
        {Key::RightArrow, Vector2Int::Right()}, {Key::D, Vector2Int::Right()},
        {Key::DownArrow, Vector2Int::Down()},   {Key::S, Vector2Int::Down()},
        {Key::LeftArrow, Vector2Int::Left()},   {Key::A, Vector2Int::Left()},
    };
    // Keys must behave the same on both inputs, so the whole table runs against each; Create puts
    // the new input in place of the previous one.
    for (bool mobile : {true, false}) {
        if (mobile)
            Create<MobileInput>();
        else
            Create<PCInput>();
        for (const auto& [key, direction] : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (mobile ? "MobileInput " : "PCInput ") << Testing::Text(direction));
            // The recorded swipes pile up over the loop, and the size check below expects this
            // key's swipe alone.
            swipes.clear();
            // Read before anything is played: the scripted key goes down on the next frame, hence
            // the + 1. The swipe is expected on that very frame, without waiting for the release.
            const int64_t downFrame = Frame() + 1;
            script.PressKey(key);
            Play();
            ASSERT_EQ(swipes.size(), 1u);
            EXPECT_EQ(swipes[0].direction, direction);
            EXPECT_EQ(swipes[0].frame, downFrame);
        }
    }
}

TEST_F(Keyboard, AHeldKeySwipesOnceAndOtherKeysNever) {
    Create<MobileInput>();
    int frames = 0;
    feed = [&] {
        ++frames;
        // The key is reported as down again on every frame, as auto-repeat does; only the change
        // from up to down may swipe.
        device.FeedKey(Key::RightArrow, frames <= 10);  // held for ten frames, auto-repeat included
        // The other keys are pressed while the arrow is still held, so they must neither swipe
        // themselves nor make the arrow fire again.
        device.FeedKey(Key::R, frames == 2);
        device.FeedKey(Key::Escape, frames == 4);
        device.FeedKey(Key::Space, frames == 6);
        device.FeedKey(Key::Enter, frames == 8);
    };
    // Runs past frame 11, where the arrow is released, so a swipe on release would be caught as
    // well.
    platform.StepFrames(15);
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Right()});
}

TEST_F(Keyboard, KeySwipesPassTheRestrictions) {
    SwipeInput& swipeInput = Create<MobileInput>();
    auto lock = std::make_shared<InputLock>();
    // With the lock in the list both swipes below are vetoed, one from an arrow and one from a
    // letter.
    swipeInput.AddRestriction(lock);
    script.PressKey(Key::UpArrow);
    script.PressKey(Key::A);
    Play();
    EXPECT_TRUE(swipes.empty());

    // Restrictions gives access to the input's own list, so erasing the pointer from it lifts the
    // lock.
    std::erase(swipeInput.Restrictions(), lock);
    script.PressKey(Key::A);
    Play();
    // Exactly one swipe: those vetoed earlier are dropped, not kept until the lock is gone.
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Left()});
}

TEST_F(Keyboard, ShortcutsRaiseOncePerPressUntilCancelled) {
    KeyboardShortcuts shortcuts(device, game.Token());
    // Keeping the frame with each event shows that a shortcut is raised on the press and not on
    // the release.
    std::vector<std::pair<std::string, int64_t>> heard;  // event and frame
    shortcuts.RestartPressed.Subscribe([&] { heard.emplace_back("restart", Frame()); });
    shortcuts.QuitPressed.Subscribe([&] { heard.emplace_back("quit", Frame()); });
    shortcuts.UndoPressed.Subscribe([&] { heard.emplace_back("undo", Frame()); });
    shortcuts.HintPressed.Subscribe([&] { heard.emplace_back("hint", Frame()); });

    int frames = 0;
    feed = [&] {
        ++frames;
        // Down on frames 2 to 5, but only frame 2 may raise a restart.
        device.FeedKey(Key::R, frames >= 2 && frames <= 5);  // held for four frames
        device.FeedKey(Key::Escape, frames == 7);
        // A direction key is no shortcut, so nothing is expected for frame 8.
        device.FeedKey(Key::UpArrow, frames == 8);
        device.FeedKey(Key::Z, frames == 9);
        // Backspace is the second undo key. It is held on frames 11 and 12 and gives a single undo
        // at 11, separate from Z's on frame 9.
        device.FeedKey(Key::Backspace, frames >= 11 && frames <= 12);
        device.FeedKey(Key::H, frames == 13);
    };
    platform.StepFrames(15);
    // The frames are absolute, so the test steps none before the feed is set.
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"restart", 2}, {"quit", 7}, {"undo", 9}, {"undo", 11}, {"hint", 13}};
    EXPECT_EQ(heard, expected);

    // The shortcuts were given this token, so presses played after the cancellation must leave the
    // list as it was.
    game.Cancel();
    script.PressKey(Key::R);
    script.PressKey(Key::Escape);
    script.PressKey(Key::Z);
    Play();
    EXPECT_EQ(heard.size(), expected.size());
}

TEST_F(Keyboard, RemappedControlsSwipeAndRestartWithTheirOwnKeys) {
    // Keys trade places here: H goes from hint to swipe left and Z from undo to hint. An old
    // binding that survived would show up as an extra event.
    const Controls controls = Controls::FromJson(
        nlohmann::json::parse(
            R"({"swipeLeft": ["h"], "restart": ["enter"], "undo": ["backspace"], "hint": ["z"]})"),
        "test");
    SwipeInput& swipeInput = Create<MobileInput>();
    // The swipe input and the shortcuts each hold their own controls, so the map has to be given
    // to both.
    swipeInput.SetControls(controls);
    KeyboardShortcuts shortcuts(device, game.Token(), controls);
    std::vector<std::string> heard;
    shortcuts.RestartPressed.Subscribe([&] { heard.emplace_back("restart"); });
    shortcuts.UndoPressed.Subscribe([&] { heard.emplace_back("undo"); });
    shortcuts.HintPressed.Subscribe([&] { heard.emplace_back("hint"); });
    // A and R have lost their actions and are pressed among the others to show that they do
    // nothing.
    for (Key key : {Key::H, Key::A, Key::R, Key::Enter, Key::Backspace, Key::Z})
        script.PressKey(key);
    Play();
    EXPECT_EQ(Directions(), std::vector<Vector2Int>{Vector2Int::Left()}) << "H swipes left, A no more";
    // The order follows the presses: Enter restarts, Backspace undoes, Z gives the hint.
    EXPECT_EQ(heard, (std::vector<std::string>{"restart", "undo", "hint"}));
}

}  // namespace
}  // namespace GameInput
