#pragma once
// Which locale the game speaks: the one the player chose in the settings (kept in the progress store
// under "Locale", so later runs start in it), unless the command line forces one for the run; without
// a choice, the best match of the system's preferences (the desktop's LC_ALL, LC_MESSAGES, LANG; the
// browser's language list); else English.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class IKeyValueStore;
}

namespace Locale {

class Localization;

inline constexpr std::string_view kLocaleStoreKey = "Locale";

// The locale the desktop asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, as POSIX orders them; none when none is. `getenv` reads the environment (tests give their own).
std::vector<std::string> DesktopPreferences(const std::function<const char*(const char*)>& getenv);
// This platform's preferences: the browser's language list on the web, the desktop's environment
// otherwise.
std::vector<std::string> SystemPreferences();

// Makes the start locale current and returns it: `forced` (already matched to a table) when given,
// else the stored choice when a table has it, else the system's best match, else English.
std::string ApplyStartLocale(Localization& localization, Engine::IKeyValueStore& store,
                             const std::optional<std::string>& forced,
                             const std::vector<std::string>& system);

// The player chose `tag`: it is current at once and stored for later runs. False (nothing changes)
// for a tag no table has.
bool StoreChosenLocale(Localization& localization, Engine::IKeyValueStore& store, std::string_view tag);

}  // namespace Locale
