/*
 * Shows the prompt as a chain of tweens and keeps an input lock in place while it is up. Construct
 * adds the lock, Start wires the button and begins the entrance, and from then on retry clicks and
 * SetStatus switch between the waiting and offline looks. The _hidden flag ties these together:
 * once Hide sets it, late tween callbacks, clicks and status reports return without touching the
 * panel.
 */
#include "game/game_ui/panels/NetworkPrompt.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/game_ui/panels/PanelTweens.h"

namespace GameUI::Panels {

namespace {

// GameObject pointers pick this overload, since a plain function is preferred to an equally good
// template. Components go to the template below, which switches their owner. Null is skipped in
// both.
void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

template <typename T>
void SetShown(T* component, bool shown) {
    if (component != nullptr)
        component->Owner().SetActive(shown);
}

}  // namespace

void NetworkPrompt::Construct(const PanelContext& context) {
    if (context.input == nullptr)
        throw std::logic_error("NetworkPrompt needs the input");
    Construct(*context.input);
}

// The input is not owned. The shared pointer is kept because it is what finds this lock in the
// list again, so construct a prompt once: a second call would lose the handle to the first lock.
void NetworkPrompt::Construct(GameInput::IInput& input) {
    _input = &input;
    _inputRestriction = std::make_shared<GameInput::InputLock>();
    input.AddRestriction(_inputRestriction);
}

// Looks in the input's own list, so the answer is also false when something else has removed the
// lock.
bool NetworkPrompt::HoldsInputLock() const {
    if (_input == nullptr || !_inputRestriction)
        return false;
    const auto& list = _input->Restrictions();
    return std::find(list.begin(), list.end(), _inputRestriction) != list.end();
}

void NetworkPrompt::Start() {
    if (retryButton != nullptr)
        retryButton->Clicked.Subscribe([this] { OnRetryClicked(); });
    Entrance();
}

// Everything but the offline mark starts hidden. With a dimmer and a background, the parts appear
// after 0.2 s, the retry button after 0.4 s, and it is full size at 0.55 s; a missing dimmer or
// background skips its wait.
void NetworkPrompt::Entrance() {
    SetShown(statusOff, true);
    SetShown(statusLoading, false);
    SetShown(noInternetText, false);
    SetShown(description, false);
    SetShown(retryButton, false);
    SetShown(background, false);
    // Hide may arrive while the dimmer is still fading in, so this step and showRetry each check
    // the flag again when they run.
    auto showParts = [this] {
        if (_hidden)
            return;
        SetShown(background, true);
        SetShown(noInternetText, true);
        SetShown(description, true);
        if (description != nullptr)
            PopIn(description->Owner(), kPartsIn);
        if (noInternetText != nullptr) {
            const float alpha = noInternetText->Color().a;
            noInternetText->SetColor(noInternetText->Color().WithAlpha(0));
            FadeGraphic(*noInternetText, alpha, kPartsIn);
        }
        auto showRetry = [this] {
            if (_hidden || retryButton == nullptr)
                return;
            SetShown(retryButton, true);
            PopIn(retryButton->Owner(), kRetryIn);
        };
        if (background != nullptr)
            PopIn(background->Owner(), kPartsIn).OnComplete(showRetry);
        else
            showRetry();
    };
    if (dimmer != nullptr) {
        // The template's alpha is remembered before it is zeroed, as it is the value the fade
        // returns to.
        const float alpha = dimmer->Color().a;
        dimmer->SetColor(dimmer->Color().WithAlpha(0));
        FadeGraphic(*dimmer, alpha, kDimmerIn).OnComplete(showParts);
    } else {
        showParts();
    }
}

void NetworkPrompt::OnRetryClicked() {
    if (_hidden)
        return;
    if (retryButton != nullptr)
        retryButton->SetInteractable(false);
    SetShown(statusLoading, true);
    SetShown(statusOff, false);
    StopSpin();
    if (statusLoadingMark != nullptr) {
        // A turn of -360 ends at the angle it began at, so full rotation mode is needed for the
        // mark to move at all. The previous spin was stopped above, leaving a single endless
        // tween.
        _spin = Engine::TweenRunner::Current()
                    .LocalRotate(statusLoadingMark->Transform(), {0, 0, -360.0f}, kSpinTurn,
                                 Engine::RotateMode::FullRotation)
                    .SetRelative()
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Incremental)
                    .SetLink(*statusLoadingMark);
    }
    // Raised last, so a listener that calls SetStatus straight away finds the spin running and can
    // stop it.
    _retryClicked.Raise();
}

// With a connection, both marks are hidden and the button stays disabled; without one, the button
// and the offline mark return.
void NetworkPrompt::SetStatus(bool hasNetworkConnection) {
    if (_hidden)
        return;
    if (retryButton != nullptr)
        retryButton->SetInteractable(!hasNetworkConnection);
    SetShown(statusOff, !hasNetworkConnection);
    SetShown(statusLoading, false);
    StopSpin();
}

void NetworkPrompt::StopSpin() {
    if (_spin.IsActive())
        _spin.Kill();
    _spin = {};
    if (statusLoadingMark != nullptr)
        statusLoadingMark->Transform().SetLocalEulerAngles({0, 0, 0});
}

// The flag is set before Closed is raised, so a listener that calls Hide again returns at once.
// The input is released before the fade, not after it.
void NetworkPrompt::Hide() {
    if (_hidden)
        return;
    _hidden = true;
    _closed.Raise();
    ReleaseInput();
    StopSpin();
    // The fade's callback holds a weak pointer: it doesn't prolong the object's life and does
    // nothing if the object has already gone.
    std::weak_ptr<Engine::GameObject> owner = Owner().weak_from_this();
    auto destroy = [owner] {
        if (auto object = owner.lock())
            object->Destroy();
    };
    if (dimmer != nullptr)
        FadeGraphic(*dimmer, 0, kDimmerOut).OnComplete(destroy);
    else
        destroy();
}

// Removes this prompt's lock by pointer identity, leaving other restrictions in place. A second
// call finds no lock and changes nothing.
void NetworkPrompt::ReleaseInput() {
    if (_input != nullptr && _inputRestriction)
        std::erase(_input->Restrictions(), _inputRestriction);
    _inputRestriction.reset();
}

void NetworkPrompt::OnDestroy() {
    // Hide() has released the lock; a prompt destroyed with the scene at the end of a run leaves the
    // input alone, which may be gone already. Its children may be gone before it: only the tween ends.
    if (_spin.IsActive())
        _spin.Kill();
    _spin = {};
}

}  // namespace GameUI::Panels
