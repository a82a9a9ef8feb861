/*
 * Settles the locale at start-up and records a later choice. SystemPreferences gathers the
 * platform's wishes as a list, and ApplyStartLocale takes that list as an argument and consults it
 * when neither the forced nor the stored tag has a table. StoreChosenLocale writes the key that
 * ApplyStartLocale reads on the next run.
 */
#include "game/locale/LocalePreference.h"

#include <algorithm>
#include <cstdlib>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "engine/store/IKeyValueStore.h"

#include "game/locale/LocaleTag.h"
#include "game/locale/Localization.h"

namespace Locale {

#if defined(__EMSCRIPTEN__)
namespace {
// navigator.languages (most wanted first), one per line, into `buffer` (cut to `size` bytes);
// navigator.language where the list is missing.
// clang-format off
EM_JS(void, mergeway_browser_languages, (char* buffer, int size), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ""];
    stringToUTF8(list.join("\n"), buffer, size);
});
// clang-format on
}  // namespace
#endif

// At most one entry is returned: with LC_ALL=fr and LANG=de the list is just fr, and LANG is not a
// second choice.
std::vector<std::string> DesktopPreferences(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0')
            return {value};
    }
    return {};
}

std::vector<std::string> SystemPreferences() {
#if defined(__EMSCRIPTEN__)
    char joined[1024] = {};
    mergeway_browser_languages(joined, static_cast<int>(sizeof joined));
    std::vector<std::string> languages;
    const std::string text(joined);
    std::size_t at = 0;
    // For "de\nen" the pieces start at 0 and 3, then `at` becomes 6, past the size of 5, and the
    // loop ends. Empty lines are skipped.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at)
            languages.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return languages;
#else
    return DesktopPreferences([](const char* name) { return std::getenv(name); });
#endif
}

std::string ApplyStartLocale(Localization& localization, Engine::IKeyValueStore& store,
                             const std::optional<std::string>& forced,
                             const std::vector<std::string>& system) {
    std::string tag;
    // A forced tag without a table is passed over, and the stored choice is tried next.
    if (forced && localization.Table(*forced) != nullptr) {
        tag = *forced;
    } else {
        const std::string stored = store.GetString(kLocaleStoreKey);
        tag = localization.Table(stored) != nullptr
                  ? stored
                  : ChooseLocale(system, localization.Tags(), Localization::kReference);
    }
    // The tag is not written to the store, so a forced or matched locale does not replace the
    // player's own choice.
    localization.SetCurrent(tag);
    return tag;
}

bool StoreChosenLocale(Localization& localization, Engine::IKeyValueStore& store, std::string_view tag) {
    // Testing before both writes keeps a tag without a table out of the store.
    if (localization.Table(tag) == nullptr)
        return false;
    store.SetString(kLocaleStoreKey, tag);
    localization.SetCurrent(tag);
    return true;
}

}  // namespace Locale
