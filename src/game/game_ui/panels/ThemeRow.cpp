#include "game/game_ui/panels/ThemeRow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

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
    return "settings.themeSystem";
}

void ThemeRow::Construct(const PanelContext& context) {
    _preference = context.themePreference;
    if (_preference == nullptr) {
        Owner().SetActive(false);
        return;
    }
    _localization = context.localization;
    _changed = _preference->Changed.Subscribe([this](Services::ThemePreference::Choice) { ShowState(); });
    if (context.localization != nullptr) {
        _listened = context.localization;
        _localeSubscription = _listened->Subscribe([this] { ShowState(); });
    }
    ShowState();
}

void ThemeRow::Start() {
    if (button != nullptr)
        button->Clicked.Subscribe([this] {
            if (_preference != nullptr)
                _preference->SetChoice(Services::ThemePreference::Next(_preference->Current()));
        });
}

void ThemeRow::ShowState() {
    if (value != nullptr && _preference != nullptr)
        value->SetText(Locale::Translate(_localization, TextId(_preference->Current())));
}

void ThemeRow::OnDestroy() {
    if (_preference != nullptr)
        _preference->Changed.Unsubscribe(_changed);
    if (_listened != nullptr)
        _listened->Unsubscribe(_localeSubscription);
}

}  // namespace GameUI::Panels
