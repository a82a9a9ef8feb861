/*
 * Pauses the game and locks the input in Construct, wires the buttons in Start, and gives the
 * pause back in Hide or, failing that, in OnDestroy. A tap on the close button or the background
 * goes through RaiseClosed to the opener, which answers with Hide. The flags _pausing, _hidden and
 * _closeRaised keep resuming, removal and the event from happening twice, whichever path comes
 * first. Construct has to run before Start, because Start reads _hasWithdrawButton to decide
 * whether the withdraw button is wired.
 */
#include "game/game_ui/panels/GameSettingsWindowUI.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "game/game_ui/panels/SettingsCardStyle.h"
#include "game/services/IBrevokSdk.h"
#include "game/services/IVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

void GameSettingsWindowUI::Construct(const PanelContext& context) {
    if (!context.setTimeScale || context.input == nullptr)
        throw std::logic_error("GameSettingsWindowUI needs a way to pause the game and the input");
    Construct(context.setTimeScale, context.input, context.settings, context.soundPlayer, context.vibrator,
              context.sdk);
}

void GameSettingsWindowUI::Construct(std::function<void(float)> setTimeScale, GameInput::IInput* input,
                                     Services::Settings* settings, Sounds::ISoundPlayer* soundPlayer,
                                     Services::IVibrate* vibrator, Services::IBrevokSdk* sdk) {
    _setTimeScale = std::move(setTimeScale);
    _sdk = sdk;
    // Decided once, here: an answer from the SDK other than Yes hides the row, and an answer that
    // changes later does not bring it back.
    _hasWithdrawButton = withdrawConsent != nullptr && sdk != nullptr &&
                         sdk->DataProtectionApplies() == Services::ConsentApplies::Yes;
    _input = input;
    _settings = settings;
    _soundPlayer = soundPlayer;
    _vibrator = vibrator;
    if (_input != nullptr) {
        // The pointer is kept because Hide finds the lock in the input's list by it.
        _restriction = std::make_shared<GameInput::InputLock>();
        _input->AddRestriction(_restriction);
    }
    // Laid out before its first frame: without the withdraw row the card is one row shorter.
    if (withdrawConsent != nullptr) {
        withdrawConsent->Owner().SetActive(_hasWithdrawButton);
        Engine::UI::RectTransform* rect =
            card != nullptr ? card->Owner().FindComponent<Engine::UI::RectTransform>() : nullptr;
        // Only the height changes: a card of 600 by 500 with a row height of 90 becomes 600 by
        // 410. A second Construct would take the row off again.
        if (!_hasWithdrawButton && rect != nullptr)
            rect->SetSizeDelta(rect->SizeDelta() - Engine::Vector2{0, withdrawRowHeight});
    }
    if (_setTimeScale) {
        _setTimeScale(0);
        // Set only when a setter was really called, so Resume never calls an empty function.
        _pausing = true;
    }
    if (_soundPlayer != nullptr)
        SoundClicked.Subscribe([this] {
            // The state is read from the player at each press, not copied here. The flip must come
            // before ShowSwitches, which reads the new state back to choose the icon.
            _soundPlayer->SetEnabled(!_soundPlayer->Enabled());
            ShowSwitches();
        });
    if (_vibrator != nullptr)
        VibrationClicked.Subscribe([this] {
            _vibrator->SetEnabled(!_vibrator->Enabled());
            ShowSwitches();
        });
    if (_settings != nullptr) {
        _themeSubscription = _settings->ThemeChanged.Subscribe(
            [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
        // The subscription covers later changes; the current theme has to be applied by hand.
        OnThemeChanged(_settings->Theme());
    }
}

void GameSettingsWindowUI::Start() {
    if (closeButton != nullptr)
        closeButton->Clicked.Subscribe([this] { RaiseClosed(); });
    if (background != nullptr)
        background->Clicked.Subscribe([this] { RaiseClosed(); });
    if (soundButton != nullptr)
        soundButton->Clicked.Subscribe([this] { SoundClicked.Raise(); });
    if (vibrationButton != nullptr)
        vibrationButton->Clicked.Subscribe([this] { VibrationClicked.Raise(); });
    // The flag is true only if both the button and the SDK were non-null in Construct, so neither
    // is checked again.
    if (_hasWithdrawButton)
        withdrawConsent->Clicked.Subscribe([this] { _sdk->RevokeConsent(); });
}

void GameSettingsWindowUI::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    const Themes::ThemeUI& ui = theme->ui;
    StyleSettingsCard(Owner(), ui, card, background);
    if (Engine::UI::Image* image = IconOf(withdrawConsent))
        image->SetSprite(ui.withdrawConsentIcon);
    // The switch icons belong to the theme too, so they are chosen again from the new one.
    ShowSwitches();
}

void GameSettingsWindowUI::ShowSwitches() {
    const std::shared_ptr<Themes::Theme> theme = _settings != nullptr ? _settings->Theme() : nullptr;
    if (!theme)
        return;
    const Themes::ThemeUI& ui = theme->ui;
    if (Engine::UI::Image* image = IconOf(soundButton); image != nullptr && _soundPlayer != nullptr)
        image->SetSprite(_soundPlayer->Enabled() ? ui.soundOnIcon : ui.soundOffIcon);
    if (Engine::UI::Image* image = IconOf(vibrationButton); image != nullptr && _vibrator != nullptr)
        image->SetSprite(_vibrator->Enabled() ? ui.vibrationOnIcon : ui.vibrationOffIcon);
}

void GameSettingsWindowUI::Hide() {
    if (_hidden)
        return;
    // Set before the raise: a Closed handler that calls Hide again returns at once instead of
    // destroying the window twice.
    _hidden = true;
    // Does nothing after a tap, which has raised the event already; when Hide is called directly,
    // the listeners still hear of it.
    RaiseClosed();
    // Shared pointers compare by address, so only this window's lock goes and those of others
    // stay.
    if (_input != nullptr && _restriction)
        std::erase(_input->Restrictions(), _restriction);
    _restriction.reset();
    Resume();
    Owner().Destroy();
}

void GameSettingsWindowUI::Resume() {
    if (!_pausing)
        return;
    _pausing = false;
    // Sets the scale to 1, not to whatever it was before the window opened.
    _setTimeScale(1);
}

void GameSettingsWindowUI::RaiseClosed() {
    if (_closeRaised)
        return;
    // Set before the raise, as the handler's Hide comes back into this method.
    _closeRaised = true;
    // The opener hides the window from its Closed handler: the window outlives the raise.
    const std::shared_ptr<Engine::GameObject> keep = Owner().shared_from_this();
    _closed.Raise();
}

void GameSettingsWindowUI::OnDestroy() {
    // Destroyed without Hide (its parent went): the game resumes all the same. The input lock is left
    // alone, as the input may be gone already when the scene is torn down at the end of a run; the
    // time-scale setter the game hands in does nothing once the game has shut down.
    Resume();
    // The handler captures this window, so it must not stay subscribed after the window is gone.
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

}  // namespace GameUI::Panels
