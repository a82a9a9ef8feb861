#include "game/game_ui/panels/MotionRow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/locale/Localization.h"
#include "game/services/MotionPreference.h"

namespace GameUI::Panels {

void MotionRow::Construct(const PanelContext& context) {
    _motion = context.motion;
    if (_motion == nullptr) {
        Owner().SetActive(false);
        return;
    }
    _localization = context.localization;
    _changed = _motion->Changed.Subscribe([this](bool) { ShowState(); });
    if (context.localization != nullptr) {
        _listened = context.localization;
        _localeSubscription = _listened->Subscribe([this] { ShowState(); });
    }
    ShowState();
}

void MotionRow::Start() {
    if (button != nullptr)
        button->Clicked.Subscribe([this] {
            if (_motion != nullptr)
                _motion->SetReduced(!_motion->Reduced());
        });
}

void MotionRow::ShowState() {
    if (value != nullptr && _motion != nullptr)
        value->SetText(Locale::Translate(_localization, _motion->Reduced() ? kOn : kOff));
}

void MotionRow::OnDestroy() {
    if (_motion != nullptr)
        _motion->Changed.Unsubscribe(_changed);
    if (_listened != nullptr)
        _listened->Unsubscribe(_localeSubscription);
}

}  // namespace GameUI::Panels
