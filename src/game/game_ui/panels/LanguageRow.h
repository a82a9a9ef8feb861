#pragma once
// The settings' language row: shows the current locale's own name ("Deutsch", "日本語") and, when
// pressed, switches to the next locale of the tables (English first, then by tag, round again). The
// choice applies at once, every label on screen following, and is kept for later runs.

#include <functional>
#include <string>

#include "game/game_ui/panels/SettingsRow.h"

namespace GameUI::Panels {

class LanguageRow : public SettingsRow {
public:
    // The tag a press switches to.
    std::string NextTag() const;

    std::string ValueText() const override;

protected:
    // Without the localization the row stays empty; without a way to choose (chooseLocale) it only
    // shows the language.
    bool Bind(const PanelContext& context) override;
    void Press() override;

private:
    std::function<void(const std::string&)> _choose;
};

}  // namespace GameUI::Panels
