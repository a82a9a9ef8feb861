/*
 * Holds the player's theme choice in memory and writes each change through to the key-value store.
 * The constructor reads the store once; after that Current, Dark and MainTheme work from the
 * cached field alone.
 */
#include "game/services/ThemePreference.h"

#include <cstdlib>
#include <string_view>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "engine/store/IKeyValueStore.h"

namespace Services {

#if defined(__EMSCRIPTEN__)
namespace {
// clang-format off
EM_JS(int, mergeway_prefers_dark, (), {
    return (typeof matchMedia === "function" && matchMedia("(prefers-color-scheme: dark)").matches) ? 1 : 0;
});
// clang-format on
}  // namespace
#endif

ThemePreference::ThemePreference(Engine::IKeyValueStore& store, bool systemDark)
    : _store(store), _systemDark(systemDark) {
    const int stored = store.GetInt(kStoreKey, 0);
    // The number is checked before the cast, so a stored 7 never becomes a Choice: _choice then
    // keeps its initial System, as it does for 0.
    if (stored == static_cast<int>(Choice::Light) || stored == static_cast<int>(Choice::Dark))
        _choice = static_cast<Choice>(stored);
}

void ThemePreference::SetChoice(Choice choice) {
    // Store and field both change before the event, so a listener that calls Current or Dark sees
    // the new choice.
    _store.SetInt(kStoreKey, static_cast<int>(choice));
    _choice = choice;
    Changed.Raise(choice);
}

ThemePreference::Choice ThemePreference::Next(Choice choice) {
    switch (choice) {
        case Choice::System:
            return Choice::Light;
        case Choice::Light:
            return Choice::Dark;
        case Choice::Dark:
            break;
    }
    return Choice::System;
}

bool ThemePreference::SystemPrefersDark() {
#if defined(__EMSCRIPTEN__)
    return mergeway_prefers_dark() != 0;
#else
    const char* gtkTheme = std::getenv("GTK_THEME");
    return gtkTheme != nullptr && std::string_view(gtkTheme).ends_with(":dark");
#endif
}

}  // namespace Services
