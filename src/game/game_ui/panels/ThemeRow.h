#pragma once
// The settings' theme row: shows the player's theme choice ("System", "Light", "Dark" in the player's
// language) and moves to the next one when pressed; the change applies at once and is kept for later
// runs (Services::ThemePreference).

#include "game/game_ui/panels/SettingsRow.h"
#include "game/services/ThemePreference.h"

namespace GameUI::Panels {

class ThemeRow : public SettingsRow {
public:
    // The text id of a choice ("settings.themeDark").
    static const char* TextId(Services::ThemePreference::Choice choice);

    std::string ValueText() const override;

protected:
    // Without the theme preference the row hides itself.
    bool Bind(const PanelContext& context) override;
    void Press() override;

private:
    Services::ThemePreference* _preference = nullptr;
};

}  // namespace GameUI::Panels
