#pragma once
// Which main theme the player sees: System, Light or Dark. The choice made in the settings is kept in
// the progress store ("ThemePreference": 0 System, the default, 1 Light, 2 Dark; any other stored
// value reads as System) for later runs. System follows the platform: the browser's
// prefers-color-scheme on the web, on the desktop a GTK_THEME that ends in ":dark", else light.
// The light main theme is the settings' default theme, the dark one the themes' "darkTheme"; bonus
// packs bring their own themes whatever is chosen.

#include <memory>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {
class IKeyValueStore;
}
namespace Themes {
class Theme;
}

namespace Services {

class ThemePreference {
public:
    enum class Choice { System = 0, Light = 1, Dark = 2 };
    static constexpr std::string_view kStoreKey = "ThemePreference";

    // `store` must outlive it; `systemDark` is what System means on this platform.
    ThemePreference(Engine::IKeyValueStore& store, bool systemDark);

    Choice Current() const { return _choice; }
    // The player's choice: stored, then Changed is raised.
    void SetChoice(Choice choice);
    // The choice a press of the settings row moves to: System, Light, Dark, and round again.
    static Choice Next(Choice choice);

    bool Dark() const { return _choice == Choice::Dark || (_choice == Choice::System && _systemDark); }
    // The main theme the choice stands for: `dark` when dark is chosen and there is one, else `light`.
    std::shared_ptr<Themes::Theme> MainTheme(const std::shared_ptr<Themes::Theme>& light,
                                             const std::shared_ptr<Themes::Theme>& dark) const {
        return Dark() && dark ? dark : light;
    }

    static bool SystemPrefersDark();

    Engine::Event<Choice> Changed;

private:
    Engine::IKeyValueStore& _store;
    bool _systemDark;
    Choice _choice = Choice::System;
};

}  // namespace Services
