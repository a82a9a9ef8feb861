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
// navigator.languages (most wanted first), one per line; navigator.language where the list is missing.
EM_JS(char*, mergeway_browser_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ""];
    // Copied into the module's memory by hand: this toolchain's stringToNewUTF8 is a library
    // function that EM_JS code cannot ask for, and is missing at run time.
    var text = list.join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
}  // namespace
#endif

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
    char* joined = mergeway_browser_languages();
    std::vector<std::string> languages;
    std::string text(joined);
    std::free(joined);
    std::size_t at = 0;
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
    if (forced && localization.Table(*forced) != nullptr) {
        tag = *forced;
    } else {
        const std::string stored = store.GetString(kLocaleStoreKey);
        tag = localization.Table(stored) != nullptr
                  ? stored
                  : ChooseLocale(system, localization.Tags(), Localization::kReference);
    }
    localization.SetCurrent(tag);
    return tag;
}

bool StoreChosenLocale(Localization& localization, Engine::IKeyValueStore& store, std::string_view tag) {
    if (localization.Table(tag) == nullptr)
        return false;
    store.SetString(kLocaleStoreKey, tag);
    localization.SetCurrent(tag);
    return true;
}

}  // namespace Locale
