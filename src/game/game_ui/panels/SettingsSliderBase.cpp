/*
 * Drives a settings panel whose lead, sound and vibration controls roll out on opening and roll
 * back in on closing. ConstructSwitches() comes before Start(): it stores the services, takes the
 * input lock and listens for theme changes. Start() wires the controls, shows the current states
 * and theme, and starts the rolls. Closing has two steps: a background tap just raises Closed,
 * while Hide() raises it if that has not happened yet, releases the lock, rolls the controls in
 * and destroys the panel.
 */
#include "game/game_ui/panels/SettingsSliderBase.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include "game/game_ui/panels/CustomToggle.h"
#include "game/services/IVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

// Moves the target from its anchored origin to its laid-out place while it grows from nothing to
// scale 1. A target without a RectTransform just grows.
void SettingsSliderBase::RollOut(Engine::GameObject& target, float rollDelay,
                                 std::function<void()> onComplete) {
    Engine::UI::RectTransform* rect = target.FindComponent<Engine::UI::RectTransform>();
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    target.Transform().SetLocalScale({0, 0, 0});
    if (rect != nullptr) {
        const Engine::Vector2 place = rect->AnchoredPosition();
        rect->SetAnchoredPosition({0, 0});
        tweens
            .To([rect] { return rect->AnchoredPosition(); },
                [rect](Engine::Vector2 value) { rect->SetAnchoredPosition(value); }, place, time)
            .SetDelay(rollDelay)
            .SetEase(Engine::Ease::OutQuad)
            .SetLink(target);
    }
    // Carries the callback because this tween runs with or without a RectTransform.
    tweens.Scale(target.Transform(), 1.0f, time)
        .SetDelay(rollDelay)
        .SetEase(Engine::Ease::OutQuad)
        .SetLink(target)
        .OnComplete(std::move(onComplete));
}

// The reverse of RollOut(), starting from wherever the target is now. onComplete may be empty and
// is then not attached.
void SettingsSliderBase::RollIn(Engine::GameObject& target, float rollDelay,
                                std::function<void()> onComplete) {
    Engine::UI::RectTransform* rect = target.FindComponent<Engine::UI::RectTransform>();
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    if (rect != nullptr)
        tweens
            .To([rect] { return rect->AnchoredPosition(); },
                [rect](Engine::Vector2 value) { rect->SetAnchoredPosition(value); }, Engine::Vector2{0, 0},
                time)
            .SetDelay(rollDelay)
            .SetEase(Engine::Ease::InQuad)
            .SetLink(target);
    Engine::Tween shrink = tweens.Scale(target.Transform(), 0.0f, time)
                               .SetDelay(rollDelay)
                               .SetEase(Engine::Ease::InQuad)
                               .SetLink(target);
    if (onComplete)
        shrink.OnComplete(std::move(onComplete));
}

void SettingsSliderBase::ConstructSwitches(Services::Settings& settings, Services::IVibrate& vibrator,
                                           Sounds::ISoundPlayer& soundPlayer, GameInput::IInput& input) {
    _settings = &settings;
    _vibrator = &vibrator;
    _soundPlayer = &soundPlayer;
    _input = &input;
    // Shared with the input's list of restrictions; ReleaseInput() later finds the entry by this
    // same pointer.
    _restriction = std::make_shared<GameInput::InputLock>();
    input.AddRestriction(_restriction);
    // The handler captures `this`, so the handle is kept for OnDestroy() to unsubscribe.
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
}

void SettingsSliderBase::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    const Themes::ThemeUI& ui = theme->ui;
    StyleLeadButton(ui);
    if (soundButton != nullptr)
        soundButton->SetIcons(ui.soundOnIcon, ui.soundOffIcon, ui.uiButtonsColor);
    if (vibrationButton != nullptr)
        vibrationButton->SetIcons(ui.vibrationOnIcon, ui.vibrationOffIcon, ui.uiButtonsColor);
}

void SettingsSliderBase::Start() {
    if (background != nullptr)
        background->Clicked.Subscribe([this] { RaiseClosed(); });
    if (soundButton != nullptr && _soundPlayer != nullptr) {
        soundButton->Init();
        soundButton->Toggle()->ValueChanged.Subscribe(
            [this](bool value) { _soundPlayer->SetEnabled(value); });
        // Shows the present state without raising ValueChanged, which would send the value just
        // read back to the sound player.
        soundButton->SetIsOnWithoutNotify(_soundPlayer->Enabled());
    }
    if (vibrationButton != nullptr && _vibrator != nullptr) {
        vibrationButton->Init();
        vibrationButton->Toggle()->ValueChanged.Subscribe(
            [this](bool value) { _vibrator->SetEnabled(value); });
        vibrationButton->SetIsOnWithoutNotify(_vibrator->Enabled());
    }
    if (_settings != nullptr)
        OnThemeChanged(_settings->Theme());

    // Each control becomes usable again in the callback at the end of its own roll.
    SetControlsInteractable(false);
    Engine::UI::Button* lead = LeadButton();
    // Without a lead button the others move up one slot. With a delay of 0.06 the starts are 0,
    // 0.06 and 0.12 s; without the lead, sound starts at 0 and vibration at 0.06 s.
    const float step = lead != nullptr ? delay : 0;
    if (lead != nullptr)
        RollOut(lead->Owner(), 0, [lead] { lead->SetInteractable(true); });
    if (soundButton != nullptr) {
        Engine::UI::Toggle* toggle = soundButton->Toggle();
        RollOut(soundButton->Owner(), step, [toggle] { toggle->SetInteractable(true); });
    }
    if (vibrationButton != nullptr) {
        Engine::UI::Toggle* toggle = vibrationButton->Toggle();
        RollOut(vibrationButton->Owner(), step + delay, [toggle] { toggle->SetInteractable(true); });
    }
}

void SettingsSliderBase::SetControlsInteractable(bool value) {
    if (Engine::UI::Button* lead = LeadButton())
        lead->SetInteractable(value);
    if (soundButton != nullptr && soundButton->Toggle() != nullptr)
        soundButton->Toggle()->SetInteractable(value);
    if (vibrationButton != nullptr && vibrationButton->Toggle() != nullptr)
        vibrationButton->Toggle()->SetInteractable(value);
}

void SettingsSliderBase::Hide() {
    if (_hidden)
        return;
    _hidden = true;
    RaiseClosed();
    ReleaseInput();
    SetControlsInteractable(false);
    // The rolls end later and the object may be gone by then, so the callback holds it weakly.
    std::weak_ptr<Engine::GameObject> owner = Owner().weak_from_this();
    auto destroy = [owner] {
        if (auto object = owner.lock())
            object->Destroy();
    };
    Engine::UI::Button* lead = LeadButton();
    if (vibrationButton != nullptr)
        RollIn(vibrationButton->Owner(), 0);
    // The last roll to end removes the panel.
    if (soundButton != nullptr)
        RollIn(soundButton->Owner(), delay, lead != nullptr ? std::function<void()>() : destroy);
    // The controls leave in the reverse order of their arrival. With a time of 0.2 and a delay of
    // 0.06, sound ends at 0.26 s and the lead at 0.32 s, so the lead carries the destroy; without
    // a lead the sound roll does.
    if (lead != nullptr)
        RollIn(lead->Owner(), delay * 2, destroy);
    else if (soundButton == nullptr)
        destroy();
}

void SettingsSliderBase::RaiseClosed() {
    if (_closeRaised)
        return;
    // Set before raising, so a Closed listener that calls Hide() does not raise the event a second
    // time.
    _closeRaised = true;
    _closed.Raise();
}

void SettingsSliderBase::ReleaseInput() {
    // Removes the entry equal to this panel's pointer and leaves other restrictions alone. After
    // the reset below, a repeated call does nothing.
    if (_input != nullptr && _restriction)
        std::erase(_input->Restrictions(), _restriction);
    _restriction.reset();
}

void SettingsSliderBase::OnDestroy() {
    // Hide() has released the input lock; a panel destroyed with the scene at the end of a run leaves
    // the input alone, which may be gone already.
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

}  // namespace GameUI::Panels
