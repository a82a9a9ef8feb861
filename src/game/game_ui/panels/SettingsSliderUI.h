#pragma once
// The settings panel the level panel's settings button opens: sound and vibration toggles, and where
// data-protection consent applies a button that withdraws it, which rolls out first and in last
// (SettingsSliderBase). Without consent applying the withdraw button stays hidden and the toggles
// roll out one step earlier.

#include "game/game_ui/PanelContext.h"
#include "game/game_ui/panels/SettingsSliderBase.h"

namespace Services {
class IBrevokSdk;
}

namespace GameUI::Panels {

class SettingsSliderUI : public SettingsSliderBase, public IPanelConstruct {
public:
    void Construct(const PanelContext& context) override;
    // `sdk` may be null: consent then does not apply.
    void Construct(Services::Settings& settings, Services::IVibrate& vibrator,
                   Sounds::ISoundPlayer& soundPlayer, GameInput::IInput& input, Services::IBrevokSdk* sdk);

    bool HasWithdrawButton() const { return _hasWithdrawButton; }

    // Set by the template.
    Engine::UI::Button* withdrawConsent = nullptr;

protected:
    Engine::UI::Button* LeadButton() const override { return _hasWithdrawButton ? withdrawConsent : nullptr; }
    void StyleLeadButton(const Themes::ThemeUI& ui) override;
    void Start() override;

private:
    Services::IBrevokSdk* _sdk = nullptr;
    bool _hasWithdrawButton = false;
};

}  // namespace GameUI::Panels
