/*
 * Steps through the localization's tags: Press passes the tag from NextTag to the callback kept by
 * Bind, and ValueText names the current locale.
 */
#include "game/game_ui/panels/LanguageRow.h"

#include <algorithm>

#include "game/locale/Localization.h"

namespace GameUI::Panels {

bool LanguageRow::Bind(const PanelContext& context) {
    if (context.localization != nullptr)
        _choose = context.chooseLocale;
    return true;
}

std::string LanguageRow::NextTag() const {
    const Locale::Localization* localization = Localization();
    if (localization == nullptr)
        return {};
    const std::vector<std::string>& tags = localization->Tags();
    const auto at = std::find(tags.begin(), tags.end(), localization->Current());
    // With tags en, de, fr, a current fr wraps to en, and so does a tag not in the list. The list
    // must not be empty.
    return at == tags.end() || at + 1 == tags.end() ? tags.front() : *(at + 1);
}

void LanguageRow::Press() {
    if (_choose)
        _choose(NextTag());
}

std::string LanguageRow::ValueText() const {
    const Locale::Localization* localization = Localization();
    if (localization == nullptr)
        return {};
    const Locale::LocaleTable* table = localization->Table(localization->Current());
    // Without a table the tag itself is shown.
    return table != nullptr ? table->name : localization->Current();
}

}  // namespace GameUI::Panels
