/*
 * Runs a button that trades a rewarded video for a skip, from its pop-in to its destruction.
 * Construct follows the theme event and starts Init, which decides between the loading and the
 * video icon. A click hands a callback to the rewarded-video function, and the answer leaves
 * through _rewardWatched. The answer may come late, so the callback checks _alive, which Hide and
 * OnDestroy both drop, before it touches the button.
 */
#include "game/game_ui/panels/SkipButton.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/services/Settings.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

void SkipButton::Construct(const PanelContext& context) {
    if (context.settings == nullptr || !context.showRewarded)
        throw std::logic_error("SkipButton needs the settings and a way to show rewarded videos");
    _settings = context.settings;
    _showRewarded = context.showRewarded;
    _isInternetReachableCheck = context.isInternetReachable;
    _themeSubscription = _settings->ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
    Engine::Transform& popped = Transform();
    popped.SetLocalScale({0, 0, 1});
    Engine::TweenRunner::Current().Scale(popped, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack).SetLink(Owner());
    Init().Forget();
    // _adIcon is filled only by this call. If Init has already run to its end, it set an empty
    // sprite name, and the right one goes in here.
    OnThemeChanged(_settings->Theme());
}

void SkipButton::Start() {
    if (button != nullptr)
        button->Clicked.Subscribe([this] { OnButtonClicked(); });
}

Engine::Task<> SkipButton::Init() {
    if (icon != nullptr) {
        // One turn per second about the screen's axis while the check runs.
        _spin = Engine::TweenRunner::Current()
                    .LocalRotate(icon->Transform(), {0, 0, -360}, 1.0f, Engine::RotateMode::FullRotation)
                    .SetRelative()
                    .SetLoops(-1, Engine::LoopType::Incremental)
                    .SetEase(Engine::Ease::Linear)
                    .SetLink(icon->Owner());
    }
    // With no check supplied, the internet counts as reachable.
    bool reachable = true;
    if (_isInternetReachableCheck)
        reachable = co_await _isInternetReachableCheck(Owner().DestroyToken());
    _isInternetReachable = reachable;
    // Unreachable leaves the loading icon turning; Init runs once per Construct, so nothing asks
    // again.
    if (!reachable)
        co_return;
    _spin.Kill();
    if (icon != nullptr) {
        // Killing the spin leaves the icon at whatever angle it had reached, so it is set upright.
        icon->Transform().SetLocalEulerAngles({0, 0, 0});
        icon->SetSprite(_adIcon);
    }
}

void SkipButton::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme)
        return;
    _theme = theme;
    const Themes::ThemeUI& ui = theme->ui;
    _adIcon = ui.skipStatusReady;
    _loadIcon = ui.skipStatusLoading;
    if (background != nullptr) {
        background->SetSprite(ui.skipBackground);
        background->SetColor(ui.uiButtonsColor);
    }
    if (icon != nullptr) {
        // An unfinished check and a failed one both give the loading icon.
        icon->SetSprite(_isInternetReachable.value_or(false) ? _adIcon : _loadIcon);
        icon->SetColor(ui.uiPrimaryColor);
    }
    if (text != nullptr) {
        text->SetFont(ui.uiFont);
        text->SetColor(ui.uiPrimaryColor);
    }
}

void SkipButton::OnButtonClicked() {
    if (_hidden || _waitingForVideo)
        return;
    _waitingForVideo = true;
    std::weak_ptr<bool> alive = _alive;
    _showRewarded(
        [this, alive](bool watched) {
            if (alive.expired())
                return;
            // Cleared even when the video was not watched to the end, so the player can click
            // again.
            _waitingForVideo = false;
            _rewardWatched.Raise(watched);
        },
        Services::RewardedType::Skip);
}

void SkipButton::Unsubscribe() {
    if (_settings != nullptr && _themeSubscription.IsValid())
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    // An empty handle makes the second call, from OnDestroy after Hide, do nothing.
    _themeSubscription = {};
}

void SkipButton::Hide() {
    if (_hidden)
        return;
    // Set before Closed is raised, so a handler that calls Hide again returns at once.
    _hidden = true;
    _alive.reset();
    _closed.Raise();
    Unsubscribe();
    if (!Owner().IsDestroyed())
        Owner().Destroy();
}

void SkipButton::OnDestroy() {
    _alive.reset();
    Unsubscribe();
}

}  // namespace GameUI::Panels
