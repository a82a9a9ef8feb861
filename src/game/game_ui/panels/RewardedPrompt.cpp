/*
 * Presents a bonus theme and reports the player's answer. Construct stores the services, Show
 * picks the theme, creates its preview, applies the styling and starts Animate, a coroutine that
 * reveals the parts in turn. Taps, both buttons and the video callback all end in Answer, which
 * raises _rewardWatched until Hide has run. Construct must come before Show, because _settings is
 * used there unchecked.
 */
#include "game/game_ui/panels/RewardedPrompt.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/configs/Rewarded.h"
#include "game/game_ui/panels/ThemePreview.h"
#include "game/locale/Localization.h"
#include "game/services/Settings.h"
#include "game/sounds/ISoundPlayer.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

namespace {

// The colour pulse of the last element of the entrance: to this and back, 2 s each way.
constexpr Engine::Color kPulse{1, 1, 1, 0.75f};
constexpr float kPulseSeconds = 2.0f;

// Template fields may be left null, so the lookup accepts null and SetShown then does nothing.
Engine::GameObject* ObjectOf(Engine::Component* element) {
    return element != nullptr ? &element->Owner() : nullptr;
}

}  // namespace

void RewardedPrompt::Construct(const PanelContext& context) {
    // Only these two are required; the sound player and the templates may be null and are checked
    // where they are used.
    if (context.settings == nullptr || !context.showRewarded)
        throw std::logic_error("RewardedPrompt needs the settings and a way to show rewarded videos");
    _settings = context.settings;
    _soundPlayer = context.soundPlayer;
    _templates = context.templates;
    _showRewarded = context.showRewarded;
    _localization = context.localization;
}

void RewardedPrompt::Start() {
    if (rewardButton != nullptr)
        rewardButton->Clicked.Subscribe([this] { OnRewardClicked(); });
    if (closeButton != nullptr)
        closeButton->Clicked.Subscribe([this] { Answer(false); });
}

void RewardedPrompt::Show(std::shared_ptr<const Configs::Rewarded> rewarded) {
    // An offer that is null or carries no theme falls back to the theme in the settings.
    _theme = rewarded && rewarded->Theme() ? rewarded->Theme() : _settings->Theme();
    if (_theme && !_theme->preview.empty() && _templates != nullptr && previewHolder != nullptr)
        _preview = _templates->TryInstantiate(_theme->preview, &previewHolder->Owner().Transform());
    // Has to follow the instantiation above, since it searches the new preview for its
    // ThemePreview.
    ListenToPreview();
    if (adIcon != nullptr)
        adIcon->Owner().SetActive(_settings->watchRewardedForBonusTheme);
    Style();
    // Nobody awaits the entrance, so it carries the owner's destroy token through its waits.
    Animate().Forget();
}

void RewardedPrompt::ListenToPreview() {
    ThemePreview* preview = _preview ? _preview->GetComponentInChildren<ThemePreview>(true).get() : nullptr;
    if (preview == nullptr)
        return;
    const Engine::SubscriptionHandle emitted =
        preview->ParticleEmitted.Subscribe([this] { OnParticleEmitted(); });
    // Whatever the answer, the preview's sound stops with it.
    std::weak_ptr<Engine::GameObject> object = _preview;
    // The listener removes itself, but its handle is known only once Subscribe has returned. The
    // shared box is captured empty and filled by the assignment, so the listener finds the handle
    // when it runs.
    auto stop = std::make_shared<Engine::SubscriptionHandle>();
    *stop = _rewardWatched.Subscribe([this, object, preview, emitted, stop](bool) {
        // The raw preview pointer may be used only while the preview object still exists.
        if (!object.expired())
            preview->ParticleEmitted.Unsubscribe(emitted);
        // An unwatched video can be followed by another answer, so this listener must go after the
        // first one.
        _rewardWatched.Unsubscribe(*stop);
    });
}

void RewardedPrompt::OnParticleEmitted() {
    if (_soundPlayer != nullptr && _theme)
        _soundPlayer->Play(_theme->WinSound(), 1.0f, true);
}

// Without a theme the look set by the template stays.
void RewardedPrompt::Style() {
    if (!_theme)
        return;
    const Themes::ThemeUI& ui = _theme->ui;
    for (Engine::UI::Text* text : {headerText, tapToPlay, themeName}) {
        if (text != nullptr)
            text->SetFont(ui.uiFont);
    }
    if (themeName != nullptr)
        themeName->SetText(ThemeName(_localization, _theme->name));
    if (icon != nullptr && !ui.mazeThemeIcon.empty())
        icon->SetSprite(ui.mazeThemeIcon);
    if (rewardButton != nullptr) {
        // The target graphic may be of another kind than Image; it then keeps its colour.
        if (auto* image = dynamic_cast<Engine::UI::Image*>(rewardButton->TargetGraphic()))
            image->SetColor(ui.uiButtonsColor);
        for (const auto& text : rewardButton->Owner().GetComponentsInChildren<Engine::UI::Text>(true))
            text->SetFont(ui.uiFont);
    }
    if (closeButton != nullptr) {
        for (const auto& text : closeButton->Owner().GetComponentsInChildren<Engine::UI::Text>(true))
            text->SetFont(ui.uiFont);
    }
}

void RewardedPrompt::SetShown(Engine::Component* element, bool shown) {
    if (Engine::GameObject* object = ObjectOf(element))
        object->SetActive(shown);
}

// Fades from the graphic's present colour to kPulse and back without end; the link to the owner is
// what stops it.
void RewardedPrompt::Pulse(Engine::UI::Graphic& graphic) {
    Engine::UI::Graphic* target = &graphic;
    Engine::TweenRunner::Current()
        .To([target] { return target->Color(); }, [target](Engine::Color c) { target->SetColor(c); }, kPulse,
            kPulseSeconds)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetLink(Owner());
}

// With all parts present, the header starts at about 0.1 s, the tape at 0.2 s, the preview at
// 0.475 s and the reward button or tap text at 0.575 s. Tweens that are not awaited run on while
// later parts begin.
Engine::Task<> RewardedPrompt::Animate() {
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    const Engine::CancellationToken token = Owner().DestroyToken();
    // Read once, so a settings change during the entrance cannot switch it to the other ending
    // halfway.
    const bool allowSkip = _settings->allowThemeSkip;
    // Everything starts hidden, and the parts that belong to the ending not taken stay so.
    SetShown(previewHolder, false);
    SetShown(rewardButton, false);
    SetShown(closeButton, false);
    SetShown(headerHolder, false);
    SetShown(tapeHolder, false);
    SetShown(tapToPlay, false);

    if (dimmer != nullptr) {
        Engine::UI::Image* image = dimmer;
        // The template's own shade is kept as the target before the alpha is cleared.
        const Engine::Color shade = image->Color();
        image->SetColor(shade.WithAlpha(0));
        tweens
            .To([image] { return image->Color(); }, [image](Engine::Color c) { image->SetColor(c); }, shade,
                0.2f)
            .SetLink(Owner());
    }
    co_await Engine::Delay(0.1, token);

    if (headerHolder != nullptr) {
        SetShown(headerHolder, true);
        Engine::Transform& header = headerHolder->Transform();
        // Flat in y only, so the header unfolds vertically at full width.
        header.SetLocalScale({1, 0, 1});
        tweens.Scale(header, 1.0f, 0.2f).SetLink(Owner());
    }
    co_await Engine::Delay(0.1, token);

    if (tapeHolder != nullptr) {
        SetShown(tapeHolder, true);
        Engine::Transform& tape = tapeHolder->Transform();
        tape.SetLocalScale({0, 0, 1});
        Engine::Transform* raw = &tape;
        // Height and width grow in separate tweens, 0.15 s and 0.075 s. Each setter writes its own
        // axis and reads the other back, or the two would overwrite each other's progress.
        tweens
            .To([raw] { return raw->LocalScale().y; },
                [raw](float y) {
                    raw->SetLocalScale({raw->LocalScale().x, y, 1});
                },
                1.0f, 0.15f)
            .SetLink(Owner());
        // Only the width is awaited; the height finishes during the delay that follows.
        co_await tweens
            .To([raw] { return raw->LocalScale().x; },
                [raw](float x) {
                    raw->SetLocalScale({x, raw->LocalScale().y, 1});
                },
                1.0f, 0.075f)
            .SetEase(Engine::Ease::OutBack)
            .SetLink(Owner())
            .ToTask(token);
    }
    co_await Engine::Delay(0.2, token);

    if (previewHolder != nullptr) {
        SetShown(previewHolder, true);
        Engine::Transform& preview = previewHolder->Transform();
        preview.SetLocalScale({0, 0, 1});
        tweens.Scale(preview, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack).SetLink(Owner());
    }
    co_await Engine::Delay(0.1, token);

    if (!allowSkip) {
        if (tapToPlay != nullptr) {
            SetShown(tapToPlay, true);
            Engine::UI::Text* text = tapToPlay;
            const Engine::Color color = text->Color();
            text->SetColor(color.WithAlpha(0));
            co_await tweens
                .To([text] { return text->Color(); }, [text](Engine::Color c) { text->SetColor(c); }, color,
                    0.4f)
                .SetLink(Owner())
                .ToTask(token);
            // Set after the fade, so a tap cannot accept the offer before the text is fully
            // visible.
            _animationCompleted = true;
            Pulse(*text);
        } else {
            // With no text to fade in, taps count from here.
            _animationCompleted = true;
        }
        co_return;
    }
    if (rewardButton != nullptr) {
        SetShown(rewardButton, true);
        Engine::Transform& button = rewardButton->Transform();
        button.SetLocalScale({0, 0, 1});
        tweens.Scale(button, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack).SetLink(Owner());
    }
    // The reward button stands alone for this long before declining is offered.
    co_await Engine::Delay(kCloseDelay, token);
    if (closeButton != nullptr) {
        SetShown(closeButton, true);
        // A close button without a target graphic appears at once, with neither fade nor pulse.
        if (Engine::UI::Graphic* graphic = closeButton->TargetGraphic()) {
            const Engine::Color color = graphic->Color();
            graphic->SetColor(color.WithAlpha(0));
            co_await tweens
                .To([graphic] { return graphic->Color(); },
                    [graphic](Engine::Color c) { graphic->SetColor(c); }, color, 0.4f)
                .SetLink(Owner())
                .ToTask(token);
            Pulse(*graphic);
        }
    }
    _animationCompleted = true;
}

void RewardedPrompt::OnPointerClick(Engine::Vector2 position) {
    (void)position;
    // When skipping is allowed the buttons decide, and a tap elsewhere must not accept the offer.
    if (_settings->allowThemeSkip || !_animationCompleted)
        return;
    Answer(true);
}

void RewardedPrompt::OnRewardClicked() {
    // No video is required, so the press itself accepts.
    if (!_settings->watchRewardedForBonusTheme) {
        Answer(true);
        return;
    }
    // One video at a time, however often the button is pressed.
    if (_waitingForVideo)
        return;
    // Set before the call, so that a callback arriving at once can clear it again.
    _waitingForVideo = true;
    std::weak_ptr<bool> alive = _alive;
    _showRewarded(
        [this, alive](bool watched) {
            // Must come before any member is touched: the callback holds a plain this, and _alive
            // expires with the prompt or at Hide.
            if (alive.expired())
                return;
            // Lets the player start another video if this one was closed early and the prompt is
            // still up.
            _waitingForVideo = false;
            Answer(watched);
        },
        Services::RewardedType::BonusLevel);
}

// Can raise more than once, for example false for a video closed early and then true for the next;
// only Hide ends it.
void RewardedPrompt::Answer(bool watched) {
    if (_hidden)
        return;
    _rewardWatched.Raise(watched);
}

void RewardedPrompt::Hide() {
    if (_hidden)
        return;
    // Set before Closed is raised, so a listener that calls Hide again returns at once.
    _hidden = true;
    _alive.reset();
    _closed.Raise();
    // A Closed listener may already have destroyed the object.
    if (!Owner().IsDestroyed())
        Owner().Destroy();
}

}  // namespace GameUI::Panels
