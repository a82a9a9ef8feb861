/*
 * Ties a row's label to its choice and to the locale: Construct binds and subscribes, Start
 * connects the button, and OnDestroy undoes the subscriptions that capture this row.
 */
#include "game/game_ui/panels/SettingsRow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/locale/Localization.h"

namespace GameUI::Panels {

void SettingsRow::Construct(const PanelContext& context) {
    if (!Bind(context)) {
        Owner().SetActive(false);
        return;
    }
    _bound = true;
    _localization = context.localization;
    if (_localization != nullptr)
        _localeSubscription = _localization->Subscribe([this] { ShowValue(); });
    ShowValue();
}

void SettingsRow::Start() {
    if (button != nullptr)
        button->Clicked.Subscribe([this] {
            // The handler is attached whether or not Bind succeeded, so the flag keeps Press from
            // running without the row's service.
            if (_bound)
                Press();
        });
}

void SettingsRow::ShowValue() {
    if (value != nullptr)
        value->SetText(ValueText());
}

void SettingsRow::OnDestroy() {
    if (_unfollow)
        _unfollow();
    if (_localization != nullptr && _localeSubscription != 0)
        _localization->Unsubscribe(_localeSubscription);
}

}  // namespace GameUI::Panels
