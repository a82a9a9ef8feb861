#include "game/game_ui/panels/LanguageRow.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/locale/Localization.h"

namespace GameUI::Panels {

void LanguageRow::Construct(const PanelContext& context) {
    if (context.localization == nullptr)
        return;
    _localization = context.localization;
    _choose = context.chooseLocale;
    _subscription = _localization->Subscribe([this] { ShowCurrent(); });
    ShowCurrent();
}

std::string LanguageRow::NextTag() const {
    if (_localization == nullptr)
        return {};
    const std::vector<std::string>& tags = _localization->Tags();
    const auto at = std::find(tags.begin(), tags.end(), _localization->Current());
    return at == tags.end() || at + 1 == tags.end() ? tags.front() : *(at + 1);
}

void LanguageRow::Start() {
    if (button != nullptr)
        button->Clicked.Subscribe([this] {
            if (_choose)
                _choose(NextTag());
        });
}

void LanguageRow::ShowCurrent() {
    if (value == nullptr || _localization == nullptr)
        return;
    const Locale::LocaleTable* table = _localization->Table(_localization->Current());
    value->SetText(table != nullptr ? table->name : _localization->Current());
}

void LanguageRow::OnDestroy() {
    if (_localization != nullptr && _subscription != 0)
        _localization->Unsubscribe(_subscription);
}

}  // namespace GameUI::Panels
