#pragma once
// The settings' reduced-motion row: shows whether motion is reduced ("On"/"Off" in the player's
// language) and flips it when pressed; the change applies at once and is kept for later runs.

#include "game/game_ui/panels/SettingsRow.h"

namespace GameUI::Panels {

class MotionRow : public SettingsRow {
public:
    static constexpr const char* kOn = "settings.on";
    static constexpr const char* kOff = "settings.off";

    std::string ValueText() const override;

protected:
    // Without the motion switch the row hides itself.
    bool Bind(const PanelContext& context) override;
    void Press() override;

private:
    Services::MotionPreference* _motion = nullptr;
};

}  // namespace GameUI::Panels
