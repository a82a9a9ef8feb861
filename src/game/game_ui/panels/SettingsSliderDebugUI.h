#pragma once
// The settings panel of a game with the developer tools on: the sound and vibration toggles and a
// button that opens the developer window through the UI factory. The debug button rolls out first and
// in last (SettingsSliderBase); the panel stays open while the developer window is shown.

#include "game/game_ui/PanelContext.h"
#include "game/game_ui/panels/SettingsSliderBase.h"

namespace GameUI {
class IUIFactory;
}

namespace GameUI::Panels {

class SettingsSliderDebugUI : public SettingsSliderBase, public IPanelConstruct {
public:
    void Construct(const PanelContext& context) override;
    void Construct(Services::Settings& settings, Services::IVibrate& vibrator,
                   Sounds::ISoundPlayer& soundPlayer, IUIFactory& uiFactory, GameInput::IInput& input);

    // Opens a developer window.
    void OnDebugClicked();

    // Set by the template.
    Engine::UI::Button* debugButton = nullptr;

protected:
    Engine::UI::Button* LeadButton() const override { return debugButton; }
    void StyleLeadButton(const Themes::ThemeUI& ui) override;
    void Start() override;

private:
    IUIFactory* _uiFactory = nullptr;
};

}  // namespace GameUI::Panels
