// The controls map: the default keys, a remap read from a settings file, refusals that name the
// member, and the keys of a map driving the swipes and the shortcuts.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/game_input/Controls.h"

namespace {

using Engine::Key;
using GameInput::Action;
using GameInput::Controls;

TEST(Controls, DefaultsAreTheGamesKeysAndTheShippedSettingsKeepThem) {
    const Controls defaults;
    // The vectors are compared in order, so the arrow has to come before the letter.
    EXPECT_EQ(defaults.Keys(Action::SwipeUp), (std::vector<Key>{Key::UpArrow, Key::W}));
    EXPECT_EQ(defaults.Keys(Action::SwipeRight), (std::vector<Key>{Key::RightArrow, Key::D}));
    EXPECT_EQ(defaults.Keys(Action::SwipeDown), (std::vector<Key>{Key::DownArrow, Key::S}));
    EXPECT_EQ(defaults.Keys(Action::SwipeLeft), (std::vector<Key>{Key::LeftArrow, Key::A}));
    EXPECT_EQ(defaults.Keys(Action::Restart), std::vector<Key>{Key::R});
    EXPECT_EQ(defaults.Keys(Action::Undo), (std::vector<Key>{Key::Z, Key::Backspace}));
    EXPECT_EQ(defaults.Keys(Action::Hint), std::vector<Key>{Key::H});
    EXPECT_EQ(defaults.Keys(Action::Pause), std::vector<Key>{Key::Space});
    EXPECT_EQ(defaults.Keys(Action::Quit), std::vector<Key>{Key::Escape});

    const Controls shipped = Controls::Load(std::string(MERGEWAY_ASSETS_DIR) + "/settings.json");
    // Walks the actions by number from 0 up to kActionCount, so an action added to the enum is
    // compared with the settings file without a change here.
    for (std::size_t i = 0; i < GameInput::kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        EXPECT_EQ(shipped.Keys(action), defaults.Keys(action)) << GameInput::ActionName(action);
    }
}

TEST(Controls, ARemapReplacesOnlyTheActionsItNamesAndDrivesThePresses) {
    // Three kinds of remap at once: several keys, a single key, and an empty list that unbinds the
    // action. H moves from the hint to the upward swipe, and backspace is accepted for restart
    // although undo has it by default.
    const Controls remapped = Controls::FromJson(
        nlohmann::json::parse(R"({"restart": ["enter", "backspace"], "swipeUp": ["h"], "hint": []})"),
        "s.json");
    EXPECT_EQ(remapped.Keys(Action::Restart), (std::vector<Key>{Key::Enter, Key::Backspace}));
    EXPECT_EQ(remapped.Keys(Action::SwipeUp), std::vector<Key>{Key::H});
    EXPECT_TRUE(remapped.Keys(Action::Hint).empty());
    EXPECT_EQ(remapped.Keys(Action::Quit), std::vector<Key>{Key::Escape}) << "left out: the default";

    // One device is read through two maps, so a difference in the answers can come only from the
    // maps.
    Engine::Input device;
    device.BeginFrame();
    device.FeedKey(Key::Enter, true);
    EXPECT_TRUE(remapped.Pressed(device, Action::Restart));
    EXPECT_FALSE(Controls().Pressed(device, Action::Restart));
    // Enter is still down in this new frame, but its press belongs to the frame before, so the
    // remapped restart must answer false.
    device.BeginFrame();
    device.FeedKey(Key::R, true);
    EXPECT_FALSE(remapped.Pressed(device, Action::Restart)) << "R no longer restarts";
    EXPECT_TRUE(Controls().Pressed(device, Action::Restart));
}

TEST(Controls, UnknownNamesAndMalformedMembersAreRefusedNamingTheMember) {
    // Returns the refusal's message, or an empty string when the text is accepted, which then
    // fails the comparison with the expected message.
    auto error = [](const char* text) -> std::string {
        try {
            Controls::FromJson(nlohmann::json::parse(text), "assets/settings.json");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    };
    // The index in the message counts from 0, so the second name, "rr", is reported as restart[1].
    EXPECT_EQ(
        error(R"({"restart": ["r", "rr"]})"),
        "assets/settings.json: member 'controls.restart[1]': no key named \"rr\" (up, right, down, left, "
        "w, a, s, d, r, z, h, backspace, escape, space, enter)");
    // The key is valid here; the unknown action alone causes the refusal.
    EXPECT_EQ(error(R"({"jump": ["space"]})"),
              "assets/settings.json: member 'controls.jump': no such action (swipeUp, swipeRight, swipeDown, "
              "swipeLeft, restart, undo, hint, pause, quit)");
    // A bare name is not taken as a list of one.
    EXPECT_EQ(error(R"({"quit": "escape"})"),
              "assets/settings.json: member 'controls.quit': expected a list of key names");
    EXPECT_EQ(error(R"({"quit": [27]})"),
              "assets/settings.json: member 'controls.quit[0]': expected a key name");
    // With no action to name, the message points at the whole controls member.
    EXPECT_EQ(error(R"(["r"])"),
              "assets/settings.json: member 'controls': expected an object of actions to lists of key names");
}

}  // namespace
