#include "game/game_ui/panels/SettingsSliderUI.h"

#include <stdexcept>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

#include "game/game_ui/panels/CustomToggle.h"
#include "game/services/IBrevokSdk.h"
#include "game/services/IVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

void SettingsSliderUI::Construct(const PanelContext& context) {
    if (context.settings == nullptr || context.vibrator == nullptr || context.soundPlayer == nullptr ||
        context.input == nullptr)
        throw std::logic_error(
            "SettingsSliderUI needs the settings, the haptics, the sound player and the input");
    Construct(*context.settings, *context.vibrator, *context.soundPlayer, *context.input, context.sdk);
}

void SettingsSliderUI::Construct(Services::Settings& settings, Services::IVibrate& vibrator,
                                 Sounds::ISoundPlayer& soundPlayer, GameInput::IInput& input,
                                 Services::IBrevokSdk* sdk) {
    _settings = &settings;
    _vibrator = &vibrator;
    _soundPlayer = &soundPlayer;
    _input = &input;
    _sdk = sdk;
    _restriction = std::make_shared<GameInput::InputLock>();
    input.AddRestriction(_restriction);
    _hasWithdrawButton = sdk != nullptr && sdk->DataProtectionApplies() == Services::ConsentApplies::Yes;
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
}

void SettingsSliderUI::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    const Themes::ThemeUI& ui = theme->ui;
    if (withdrawConsent != nullptr) {
        if (auto* image = dynamic_cast<Engine::UI::Image*>(withdrawConsent->TargetGraphic())) {
            image->SetSprite(ui.withdrawConsentIcon);
            image->SetColor(ui.uiButtonsColor);
        }
    }
    if (soundButton != nullptr)
        soundButton->SetIcons(ui.soundOnIcon, ui.soundOffIcon, ui.uiButtonsColor);
    if (vibrationButton != nullptr)
        vibrationButton->SetIcons(ui.vibrationOnIcon, ui.vibrationOffIcon, ui.uiButtonsColor);
}

void SettingsSliderUI::Start() {
    if (background != nullptr)
        background->Clicked.Subscribe([this] { RaiseClosed(); });
    if (withdrawConsent != nullptr) {
        withdrawConsent->Owner().SetActive(_hasWithdrawButton);
        if (_hasWithdrawButton)
            withdrawConsent->Clicked.Subscribe([this] { _sdk->RevokeConsent(); });
    }
    if (soundButton != nullptr) {
        soundButton->Init();
        soundButton->Toggle()->ValueChanged.Subscribe(
            [this](bool value) { _soundPlayer->SetEnabled(value); });
        soundButton->SetIsOnWithoutNotify(_soundPlayer->Enabled());
    }
    if (vibrationButton != nullptr) {
        vibrationButton->Init();
        vibrationButton->Toggle()->ValueChanged.Subscribe(
            [this](bool value) { _vibrator->SetEnabled(value); });
        vibrationButton->SetIsOnWithoutNotify(_vibrator->Enabled());
    }
    if (_settings != nullptr)
        OnThemeChanged(_settings->Theme());

    SetControlsInteractable(false);
    const float step = _hasWithdrawButton ? delay : 0;
    if (_hasWithdrawButton) {
        Engine::UI::Button* button = withdrawConsent;
        RollOut(button->Owner(), 0, [button] { button->SetInteractable(true); });
    }
    if (soundButton != nullptr) {
        Engine::UI::Toggle* toggle = soundButton->Toggle();
        RollOut(soundButton->Owner(), step, [toggle] { toggle->SetInteractable(true); });
    }
    if (vibrationButton != nullptr) {
        Engine::UI::Toggle* toggle = vibrationButton->Toggle();
        RollOut(vibrationButton->Owner(), step + delay, [toggle] { toggle->SetInteractable(true); });
    }
}

void SettingsSliderUI::SetControlsInteractable(bool value) {
    if (withdrawConsent != nullptr)
        withdrawConsent->SetInteractable(value);
    if (soundButton != nullptr && soundButton->Toggle() != nullptr)
        soundButton->Toggle()->SetInteractable(value);
    if (vibrationButton != nullptr && vibrationButton->Toggle() != nullptr)
        vibrationButton->Toggle()->SetInteractable(value);
}

void SettingsSliderUI::Hide() {
    if (_hidden)
        return;
    _hidden = true;
    RaiseClosed();
    ReleaseInput();
    SetControlsInteractable(false);
    std::weak_ptr<Engine::GameObject> owner = Owner().weak_from_this();
    auto destroy = [owner] {
        if (auto object = owner.lock())
            object->Destroy();
    };
    if (vibrationButton != nullptr)
        RollIn(vibrationButton->Owner(), 0);
    // The last roll to end removes the panel.
    if (soundButton != nullptr)
        RollIn(soundButton->Owner(), delay, _hasWithdrawButton ? std::function<void()>() : destroy);
    if (_hasWithdrawButton)
        RollIn(withdrawConsent->Owner(), delay * 2, destroy);
    else if (soundButton == nullptr)
        destroy();
}

void SettingsSliderUI::RaiseClosed() {
    if (_closeRaised)
        return;
    _closeRaised = true;
    _closed.Raise();
}

void SettingsSliderUI::ReleaseInput() {
    if (_input != nullptr && _restriction)
        std::erase(_input->Restrictions(), _restriction);
    _restriction.reset();
}

void SettingsSliderUI::OnDestroy() {
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

}  // namespace GameUI::Panels
