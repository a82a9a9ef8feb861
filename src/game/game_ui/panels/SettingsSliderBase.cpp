/*
 * Runs a sliding panel from its first roll to its removal. ConstructSwitches has to come before
 * Start, which connects the toggles only when the services are already stored. RolledControls is
 * the one list behind rolling out, rolling in and enabling, so all three agree on which controls
 * take part and in what order. The flags _hidden and _closeRaised make leaving happen once, and
 * _pageOpen decides whether Hide rolls the icons in or fades the page out.
 */
#include "game/game_ui/panels/SettingsSliderBase.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include "game/game_ui/panels/CustomToggle.h"
#include "game/game_ui/panels/SettingsCardStyle.h"
#include "game/services/IVibrate.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

// The target's position as laid out is the goal, so it must be read before the target is moved to
// the origin. The scale is set to zero at once, not when the tween starts, so that the button
// stays unseen during its delay.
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
    // onComplete hangs on the scale tween because that one runs even when the target has no
    // RectTransform.
    tweens.Scale(target.Transform(), 1.0f, time)
        .SetDelay(rollDelay)
        .SetEase(Engine::Ease::OutQuad)
        .SetLink(target)
        .OnComplete(std::move(onComplete));
}

// Both tweens start from wherever the target is now, so nothing is moved or scaled beforehand. The
// place it came from is not kept.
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
    // The lock is kept as well as added, so that ReleaseInput can later find this same object in
    // the input's list.
    _restriction = std::make_shared<GameInput::InputLock>();
    input.AddRestriction(_restriction);
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
    // The second page waits for its button, hidden before the panel's first frame.
    if (morePage != nullptr)
        morePage->Owner().SetActive(false);
}

// Called for each theme change and once from Start. A null theme leaves the present look alone.
void SettingsSliderBase::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    const Themes::ThemeUI& ui = theme->ui;
    StyleLeadButton(ui);
    if (soundButton != nullptr)
        soundButton->SetIcons(ui.soundOnIcon, ui.soundOffIcon, ui.uiButtonsColor);
    if (vibrationButton != nullptr)
        vibrationButton->SetIcons(ui.vibrationOnIcon, ui.vibrationOffIcon, ui.uiButtonsColor);
    if (Engine::UI::Image* icon = IconOf(moreButton))
        icon->SetColor(ui.uiButtonsColor);
    if (morePage != nullptr)
        StyleSettingsCard(morePage->Owner(), ui, moreCard, moreBackdrop);
}

// Absent controls are left out, so they leave no gap in the timing: without a vibration toggle,
// "more" starts at 0.12 seconds instead of 0.18 with the default delay.
std::vector<SettingsSliderBase::Rolled> SettingsSliderBase::RolledControls() const {
    std::vector<Rolled> controls;
    if (Engine::UI::Button* lead = LeadButton())
        controls.push_back({&lead->Owner(), lead});
    if (soundButton != nullptr)
        controls.push_back({&soundButton->Owner(), soundButton->Toggle()});
    if (vibrationButton != nullptr)
        controls.push_back({&vibrationButton->Owner(), vibrationButton->Toggle()});
    if (moreButton != nullptr && morePage != nullptr)
        controls.push_back({&moreButton->Owner(), moreButton});
    return controls;
}

void SettingsSliderBase::Start() {
    if (background != nullptr)
        background->Clicked.Subscribe([this] { RaiseClosed(); });
    if (soundButton != nullptr && _soundPlayer != nullptr) {
        // Init comes first because the toggle behind the button is null until then, and the next
        // line dereferences it.
        soundButton->Init();
        soundButton->Toggle()->ValueChanged.Subscribe(
            [this](bool value) { _soundPlayer->SetEnabled(value); });
        // Shows the stored state without raising ValueChanged, which would write the same value
        // straight back to the player.
        soundButton->SetIsOnWithoutNotify(_soundPlayer->Enabled());
    }
    if (vibrationButton != nullptr && _vibrator != nullptr) {
        vibrationButton->Init();
        vibrationButton->Toggle()->ValueChanged.Subscribe(
            [this](bool value) { _vibrator->SetEnabled(value); });
        vibrationButton->SetIsOnWithoutNotify(_vibrator->Enabled());
    }
    if (moreButton != nullptr) {
        // A template without a page shows no button that leads nowhere.
        moreButton->Owner().SetActive(morePage != nullptr);
        moreButton->Clicked.Subscribe([this] { OpenMorePage(); });
    }
    if (moreBackdrop != nullptr)
        moreBackdrop->Clicked.Subscribe([this] { RaiseClosed(); });
    if (moreClose != nullptr)
        moreClose->Clicked.Subscribe([this] { RaiseClosed(); });
    // The subscription reports only later changes, so the current theme is applied by hand.
    if (_settings != nullptr)
        OnThemeChanged(_settings->Theme());

    // Comes after the Init calls, so that the list holds real toggles to switch off. Each control
    // is switched on again by the end of its own roll, not by the end of the last one.
    SetControlsInteractable(false);
    float rollDelay = 0;
    for (const Rolled& rolled : RolledControls()) {
        Engine::UI::Selectable* control = rolled.control;
        RollOut(*rolled.object, rollDelay, [control] {
            if (control != nullptr)
                control->SetInteractable(true);
        });
        rollDelay += delay;
    }
}

void SettingsSliderBase::SetControlsInteractable(bool value) {
    for (const Rolled& rolled : RolledControls()) {
        if (rolled.control != nullptr)
            rolled.control->SetInteractable(value);
    }
}

void SettingsSliderBase::RollAllIn(std::function<void()> onComplete) {
    const std::vector<Rolled> controls = RolledControls();
    float rollDelay = 0;
    // Walks the list backwards with a growing delay. All rolls last equally long, so the first
    // control in the list starts last and also ends last, which makes its roll the right one to
    // carry onComplete.
    for (auto rolled = controls.rbegin(); rolled != controls.rend(); ++rolled) {
        // The last roll to end calls onComplete.
        RollIn(*rolled->object, rollDelay,
               rolled + 1 == controls.rend() ? onComplete : std::function<void()>());
        rollDelay += delay;
    }
    // With nothing to roll no tween would ever report back, so the callback runs now; Hide relies
    // on it to remove the panel.
    if (controls.empty() && onComplete)
        onComplete();
}

void SettingsSliderBase::OpenMorePage() {
    if (_hidden || _pageOpen || morePage == nullptr)
        return;
    _pageOpen = true;
    SetControlsInteractable(false);
    RollAllIn();
    // The page fades in over one roll while the icons roll in behind it.
    Engine::UI::CanvasGroup* page = morePage;
    // The alpha goes to zero before the page is activated, otherwise it could flash at full
    // strength before the fade.
    page->SetAlpha(0);
    page->Owner().SetActive(true);
    _pageFade = Engine::TweenRunner::Current()
                    .FromTo([page](float alpha) { page->SetAlpha(alpha); }, 0.0f, 1.0f, time)
                    .SetEase(Engine::Ease::OutQuad)
                    .SetLink(page->Owner());
}

// The flag is set before Closed is raised because a listener may answer by calling Hide again, and
// that inner call must return at once. After a tap it is the other way round: Closed is already
// raised, so RaiseClosed does nothing here.
void SettingsSliderBase::Hide() {
    if (_hidden)
        return;
    _hidden = true;
    RaiseClosed();
    ReleaseInput();
    SetControlsInteractable(false);
    // A weak pointer, since the panel may be destroyed by other means before the last tween ends.
    std::weak_ptr<Engine::GameObject> owner = Owner().weak_from_this();
    auto destroy = [owner] {
        if (auto object = owner.lock())
            object->Destroy();
    };
    if (!_pageOpen) {
        RollAllIn(destroy);
        return;
    }
    // The icons have rolled in behind the page already: the page fades out, out of use meanwhile.
    Engine::UI::CanvasGroup* page = morePage;
    page->SetInteractable(false);
    // Stops a fade-in that is still running, so that two tweens do not write the same alpha. The
    // fade-out starts from the present value: a page closed at 0.4 goes from 0.4 to 0 without a
    // jump.
    _pageFade.Kill();
    Engine::TweenRunner::Current()
        .FromTo([page](float alpha) { page->SetAlpha(alpha); }, page->Alpha(), 0.0f, time)
        .SetEase(Engine::Ease::InQuad)
        .SetLink(page->Owner())
        .OnComplete(destroy);
}

// The background, the page's backdrop, its close button and Hide all end up here. The flag is set
// before raising, so a call made from inside a listener is ignored too.
void SettingsSliderBase::RaiseClosed() {
    if (_closeRaised)
        return;
    _closeRaised = true;
    _closed.Raise();
}

// Erases by pointer equality, so locks held by others stay in place. After the reset a further
// call does nothing.
void SettingsSliderBase::ReleaseInput() {
    if (_input != nullptr && _restriction)
        std::erase(_input->Restrictions(), _restriction);
    _restriction.reset();
}

// The theme handler captures this panel, so it must not outlive it. A null _settings means that
// ConstructSwitches never ran and there is nothing to detach.
void SettingsSliderBase::OnDestroy() {
    // Hide() has released the input lock; a panel destroyed with the scene at the end of a run leaves
    // the input alone, which may be gone already.
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

}  // namespace GameUI::Panels
