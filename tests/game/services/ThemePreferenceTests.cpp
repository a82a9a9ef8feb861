// The light or dark preference: System until the player chooses (the platform's hint then decides),
// the choice kept for the next run, stored values outside the range read as System, and the main
// theme it stands for.

#include <memory>

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

#include "game/services/ThemePreference.h"
#include "game/themes/Theme.h"

namespace {

using Choice = Services::ThemePreference::Choice;

TEST(ThemePreference, SystemUntilChosenThenTheStoredChoiceOnTheNextRun) {
    // Every preference object below shares this store, so building a new one over it stands for
    // the next run of the game.
    Engine::MemoryStore store;
    EXPECT_EQ(Services::ThemePreference(store, false).Current(), Choice::System);
    EXPECT_FALSE(Services::ThemePreference(store, false).Dark());
    EXPECT_TRUE(Services::ThemePreference(store, true).Dark()) << "the system prefers dark";

    Services::ThemePreference first(store, true);
    std::vector<Choice> heard;
    first.Changed.Subscribe([&](Choice choice) { heard.push_back(choice); });
    first.SetChoice(Choice::Light);
    EXPECT_FALSE(first.Dark()) << "applies at once, over the system's dark";
    EXPECT_EQ(heard, std::vector<Choice>{Choice::Light});
    // Light is stored as 1. The fallback of -1 differs from it, so a missing key cannot pass for a
    // stored choice.
    EXPECT_EQ(store.GetInt(Services::ThemePreference::kStoreKey, -1), 1);

    Services::ThemePreference next(store, true);
    EXPECT_EQ(next.Current(), Choice::Light);
    next.SetChoice(Choice::Dark);
    // The system's hint is false here, so dark can only come from the stored choice.
    EXPECT_TRUE(Services::ThemePreference(store, false).Dark());

    // None of these numbers names a choice, so each must read as System rather than be cast to a
    // value the enum does not have.
    for (int stored : {-1, 3, 99}) {
        store.SetInt(Services::ThemePreference::kStoreKey, stored);
        EXPECT_EQ(Services::ThemePreference(store, false).Current(), Choice::System) << stored;
    }
}

TEST(ThemePreference, TheRowCyclesAndTheChoiceNamesTheMainTheme) {
    // The order is System, Light, Dark and back to System, so three steps return to the start.
    EXPECT_EQ(Services::ThemePreference::Next(Choice::System), Choice::Light);
    EXPECT_EQ(Services::ThemePreference::Next(Choice::Light), Choice::Dark);
    EXPECT_EQ(Services::ThemePreference::Next(Choice::Dark), Choice::System);

    Engine::MemoryStore store;
    // The themes are compared by pointer, so two empty ones are enough to tell light from dark.
    const auto light = std::make_shared<Themes::Theme>();
    const auto dark = std::make_shared<Themes::Theme>();
    // Nothing is stored yet, so the choice is System and the hint, true, asks for the dark theme.
    Services::ThemePreference preference(store, true);
    EXPECT_EQ(preference.MainTheme(light, dark), dark);
    EXPECT_EQ(preference.MainTheme(light, nullptr), light) << "no dark theme shipped: the light one";
    // An explicit Light wins over the system's dark hint even though a dark theme is on offer.
    preference.SetChoice(Choice::Light);
    EXPECT_EQ(preference.MainTheme(light, dark), light);
}

}  // namespace
