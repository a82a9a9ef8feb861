/*
 * Ties a settings row to the theme preference: Bind stores it and follows its change event, Press
 * moves the choice on, and ValueText turns the current choice into translated text.
 */
#include "game/game_ui/panels/ThemeRow.h"

#include "game/locale/Localization.h"

namespace GameUI::Panels {

const char* ThemeRow::TextId(Services::ThemePreference::Choice choice) {
    switch (choice) {
        case Services::ThemePreference::Choice::Light:
            return "settings.themeLight";
        case Services::ThemePreference::Choice::Dark:
            return "settings.themeDark";
        case Services::ThemePreference::Choice::System:
            break;
    }
    // System and a value outside the enum both end here.
    return "settings.themeSystem";
}

bool ThemeRow::Bind(const PanelContext& context) {
    _preference = context.themePreference;
    if (_preference == nullptr)
        return false;
    Follow(_preference->Changed);
    return true;
}

// Uses the preference unchecked, so it relies on Bind having returned true.
void ThemeRow::Press() {
    _preference->SetChoice(Services::ThemePreference::Next(_preference->Current()));
}

std::string ThemeRow::ValueText() const {
    if (_preference == nullptr)
        return {};
    return Locale::Translate(Localization(), TextId(_preference->Current()));
}

}  // namespace GameUI::Panels
