/*
 * Ties a settings row to the shared motion preference: Bind follows its Changed event, Press only
 * writes the preference, and ValueText reads it back each time.
 */
#include "game/game_ui/panels/MotionRow.h"

#include "game/locale/Localization.h"
#include "game/services/MotionPreference.h"

namespace GameUI::Panels {

bool MotionRow::Bind(const PanelContext& context) {
    _motion = context.motion;
    if (_motion == nullptr)
        return false;
    Follow(_motion->Changed);
    return true;
}

// Needs a Bind that returned true.
void MotionRow::Press() {
    _motion->SetReduced(!_motion->Reduced());
}

std::string MotionRow::ValueText() const {
    if (_motion == nullptr)
        return {};
    return Locale::Translate(Localization(), _motion->Reduced() ? kOn : kOff);
}

}  // namespace GameUI::Panels
