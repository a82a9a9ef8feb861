/*
 * Adds a consent withdrawal button to the sliding panel when the SDK says data protection applies.
 * Construct takes that decision once and stores it in _hasWithdrawButton, which Start and
 * LeadButton then read, so a later change in the SDK's answer does not alter an open panel.
 */
#include "game/game_ui/panels/SettingsSliderUI.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "game/services/IBrevokSdk.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

void SettingsSliderUI::Construct(const PanelContext& context) {
    if (context.settings == nullptr || context.vibrator == nullptr || context.soundPlayer == nullptr ||
        context.input == nullptr)
        throw std::logic_error(
            "SettingsSliderUI needs the settings, the haptics, the sound player and the input");
    // The SDK is passed on as a pointer and is not among the required services, since the panel
    // works without it.
    Construct(*context.settings, *context.vibrator, *context.soundPlayer, *context.input, context.sdk);
}

void SettingsSliderUI::Construct(Services::Settings& settings, Services::IVibrate& vibrator,
                                 Sounds::ISoundPlayer& soundPlayer, GameInput::IInput& input,
                                 Services::IBrevokSdk* sdk) {
    _sdk = sdk;
    // Only a definite Yes shows the button; the null tests come first so that the SDK is not
    // called through a null pointer.
    _hasWithdrawButton = withdrawConsent != nullptr && sdk != nullptr &&
                         sdk->DataProtectionApplies() == Services::ConsentApplies::Yes;
    ConstructSwitches(settings, vibrator, soundPlayer, input);
}

void SettingsSliderUI::StyleLeadButton(const Themes::ThemeUI& ui) {
    if (withdrawConsent == nullptr)
        return;
    if (auto* image = dynamic_cast<Engine::UI::Image*>(withdrawConsent->TargetGraphic())) {
        image->SetSprite(ui.withdrawConsentIcon);
        image->SetColor(ui.uiButtonsColor);
    }
}

void SettingsSliderUI::Start() {
    if (withdrawConsent != nullptr) {
        withdrawConsent->Owner().SetActive(_hasWithdrawButton);
        // The flag is true only when sdk was not null, so the handler can use _sdk without a check
        // of its own.
        if (_hasWithdrawButton)
            withdrawConsent->Clicked.Subscribe([this] { _sdk->RevokeConsent(); });
    }
    SettingsSliderBase::Start();
}

}  // namespace GameUI::Panels
