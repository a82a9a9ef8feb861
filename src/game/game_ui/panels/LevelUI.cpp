/*
 * Turns button presses into events for the game, except the settings button, which opens a window
 * and watches it until it closes. Construct keeps the services, follows theme and locale changes
 * and applies the current theme; Start connects the buttons and sets their first state.
 * _settingsUI holds the open window and also marks that one is open. Spins, pulses and the hint's
 * timer run on the tween runner, and _noHintShown and the two pulse handles settle what happens
 * when they overlap.
 */
#include "game/game_ui/panels/LevelUI.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/game_ui/IUIFactory.h"
#include "game/locale/Localization.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

namespace {

// Icons of the icon font (by name in the sprite library).
constexpr const char* kUndoIcon = "icon_undo";
constexpr const char* kHintIcon = "icon_hint";

}  // namespace

void LevelUI::Construct(const PanelContext& context) {
    // The localization is not required: without it the caption shows its text id.
    if (context.uiFactory == nullptr || context.settings == nullptr || !context.levelsPlayed)
        throw std::logic_error("LevelUI needs the UI factory, the settings and the levels played");
    Construct(*context.uiFactory, *context.settings, context.levelsPlayed, context.localization);
}

void LevelUI::Construct(IUIFactory& uiFactory, Services::Settings& settings,
                        std::function<int()> levelsPlayed, Locale::Localization* localization) {
    _uiFactory = &uiFactory;
    _localization = localization;
    if (_localization != nullptr)
        _localeSubscription = _localization->Subscribe([this] {
            // A change of locale must not bring back a caption that HideText has cleared.
            if (_captionShown)
                UpdateText();
        });
    _settings = &settings;
    _levelsPlayed = std::move(levelsPlayed);
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
    OnThemeChanged(settings.Theme());
}

void LevelUI::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    const Themes::ThemeUI& ui = theme->ui;
    if (levelText != nullptr) {
        levelText->SetFont(ui.uiFont);
        levelText->SetColor(ui.uiPrimaryColor);
    }
    auto style = [&ui](Engine::UI::Button* button, const std::string& sprite) {
        if (button == nullptr)
            return;
        // A button whose target graphic is missing or is not an Image keeps the look its template
        // gave it.
        if (auto* image = dynamic_cast<Engine::UI::Image*>(button->TargetGraphic())) {
            image->SetSprite(sprite);
            image->SetColor(ui.uiButtonsColor);
        }
    };
    style(settingsButton, ui.settingsIcon);
    style(restartButton, ui.restartIcon);
    // The undo and hint icons are the same in every theme; only their colour follows it.
    style(undoButton, kUndoIcon);
    style(hintButton, kHintIcon);
    if (hintMessage != nullptr) {
        hintMessage->SetFont(ui.uiFont);
        hintMessage->SetColor(ui.uiPrimaryColor);
    }
}

void LevelUI::Start() {
    if (settingsButton != nullptr)
        settingsButton->Clicked.Subscribe([this] { OnPauseClicked(); });
    if (restartButton != nullptr)
        restartButton->Clicked.Subscribe([this] { OnRestartClicked(); });
    if (undoButton != nullptr) {
        undoButton->Clicked.Subscribe([this] { _undoClicked.Raise(); });
        // Undo starts switched off until SetUndoInteractable(true); a call made before Start is
        // overwritten here.
        undoButton->SetInteractable(false);
    }
    if (hintButton != nullptr)
        hintButton->Clicked.Subscribe([this] { _hintClicked.Raise(); });
    if (hintMessage != nullptr)
        hintMessage->Owner().SetActive(false);
}

void LevelUI::SetUndoInteractable(bool value) {
    if (undoButton != nullptr)
        undoButton->SetInteractable(value);
}

void LevelUI::ShowNoHint() {
    if (hintMessage == nullptr)
        return;
    hintMessage->Owner().SetActive(true);
    // Each call remembers its own number. With calls at 0 and 2 seconds, the first timer ends at 3
    // seconds, finds 1 against 2 and leaves the line up; the second hides it at 5.
    const int shown = ++_noHintShown;
    // The tween serves as a timer: scaling to 1 a line that is already at 1 moves nothing.
    Engine::TweenRunner::Current()
        .Scale(hintMessage->Transform(), 1.0f, kNoHintSeconds)
        .OnComplete([this, shown] {
            if (shown == _noHintShown && hintMessage != nullptr)
                hintMessage->Owner().SetActive(false);
        });
}

void LevelUI::SetDeadEnd(bool value) {
    Pulse(undoButton, _undoPulse, value);
    Pulse(restartButton, _restartPulse, value);
}

void LevelUI::Pulse(Engine::UI::Button* button, Engine::Tween& pulse, bool on) {
    // An earlier pulse would go on writing the scale, so it is stopped before the scale is reset.
    pulse.Kill();
    pulse = {};
    if (button == nullptr)
        return;
    // Only the scale is the pulse's: a spin of the same button goes on.
    Engine::Transform& transform = button->Transform();
    // A pulse may be killed halfway, say at 1.1; without the reset the button would stay enlarged
    // and the next pulse would return to that size.
    transform.SetLocalScale({1, 1, 1});
    // Six beats of 0.45 seconds take 2.7 seconds: three times out to 1.18 and back to 1.
    if (on)
        pulse = Engine::TweenRunner::Current()
                    .Scale(transform, kPulseScale, kPulseSeconds)
                    .SetEase(Engine::Ease::InOutSine)
                    .SetLoops(kPulseBeats, Engine::LoopType::Yoyo);
}

void LevelUI::UpdateText() {
    _captionShown = true;
    const std::string number = std::to_string(_levelsPlayed ? _levelsPlayed() : 0);
    // Without a localization, level 7 reads "level.caption 7". The inner brackets make a
    // std::string first, as two character pointers cannot be added.
    if (levelText != nullptr)
        levelText->SetText(_localization != nullptr ? _localization->Format(kCaption, {{"level", number}})
                                                    : kCaption + (" " + number));
}

void LevelUI::HideText() {
    _captionShown = false;
    if (levelText != nullptr)
        levelText->SetText("");
}

void LevelUI::SetRestartInteractable(bool value) {
    if (restartButton != nullptr)
        restartButton->SetInteractable(value);
}

// Each step adds its turn to the angle the last one reached. The settings button makes 4 full
// turns of 0.075 seconds, 0.3 in all, and ends at the angle it started from.
void LevelUI::Spin(Engine::UI::Button& button, float degrees, float stepSeconds, int steps, bool disable) {
    if (disable)
        button.SetInteractable(false);
    Engine::UI::Button* raw = &button;
    Engine::TweenRunner::Current()
        .LocalRotate(button.Transform(), {0, 0, degrees}, stepSeconds, Engine::RotateMode::FullRotation)
        .SetRelative()
        .SetLoops(steps, Engine::LoopType::Incremental)
        .SetEase(Engine::Ease::OutQuint)
        .OnComplete([raw, disable] {
            // The button ends up interactable whatever its state was before the spin.
            if (disable)
                raw->SetInteractable(true);
        });
}

void LevelUI::OnPauseClicked() {
    // The spin switches the button on again after 0.3 seconds, while the window may still be open,
    // so this check is what stops a second window.
    if (_settingsUI || settingsButton == nullptr)
        return;
    Spin(*settingsButton, -360.0f, kSettingsSpinStep, kSettingsSpinSteps, true);
    std::shared_ptr<IGameSettingsUI> settings = _uiFactory != nullptr ? _uiFactory->GetSettings() : nullptr;
    if (!settings) {
        Engine::Log::Info("settings button: the game has no settings window yet, nothing opens");
        return;
    }
    _settingsUI = settings;
    _settingsClosed = settings->Closed().Subscribe([this] { HidePause(); });
}

void LevelUI::HidePause() {
    if (!_settingsUI)
        return;
    if (settingsButton != nullptr)
        Spin(*settingsButton, 360.0f, kSettingsSpinStep, kSettingsSpinSteps, true);
    // The member is emptied and the handler removed before Hide, because Hide may raise Closed and
    // would otherwise lead back here. The local pointer keeps the window alive until Hide returns.
    const std::shared_ptr<IGameSettingsUI> settings = std::move(_settingsUI);
    _settingsUI.reset();
    settings->Closed().Unsubscribe(_settingsClosed);
    settings->Hide();
}

void LevelUI::OnRestartClicked() {
    _restartClicked.Raise();
    // The button is not switched off for this spin, so its end cannot undo a
    // SetRestartInteractable(false) made by a listener.
    if (restartButton != nullptr)
        Spin(*restartButton, 360.0f, kRestartSpin, 1, false);
}

void LevelUI::Hide() {
    if (_hidden)
        return;
    // Set before the raise, so a listener that calls Hide again does not destroy the panel twice.
    _hidden = true;
    _closed.Raise();
    Owner().Destroy();
}

void LevelUI::OnDestroy() {
    // The handlers capture this panel, so the settings, the localization and a window still open
    // must let go of them. That window is only unsubscribed from here, not hidden.
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    if (_localization != nullptr)
        _localization->Unsubscribe(_localeSubscription);
    // The buttons are children: they are gone already, with their subscriptions.
    if (_settingsUI)
        _settingsUI->Closed().Unsubscribe(_settingsClosed);
}

}  // namespace GameUI::Panels
