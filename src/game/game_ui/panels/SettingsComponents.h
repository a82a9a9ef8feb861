#pragma once
// Registers the components of the settings panels with the UI template reader, so their templates
// under assets/ui/panels can name them: CustomToggle, SettingsSliderUI, SettingsSliderDebugUI,
// GameSettingsWindowUI, the choice rows (LanguageRow, MotionRow, ThemeRow), ShowSupportEvent and
// ThemePreview (the rewarded prompt's theme preview).

namespace Engine::UI {
class UITemplates;
}

namespace GameUI::Panels {

void RegisterSettingsComponents(Engine::UI::UITemplates& templates);

}  // namespace GameUI::Panels
