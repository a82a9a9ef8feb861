/*
 * Keeps one full-screen image on the canvas and moves the alpha of its CanvasGroup with tweens.
 * Activate spawns the image into _effect and fades it in; Deactivate moves it out of _effect,
 * notes it weakly in _leaving and hands it to FadeOutAndDestroy, so a new image can come in while
 * an old one is still going. Clear, run on quit and on destruction, ends both kinds. Construct has
 * to come first: without a canvas or templates Activate completes with nothing shown.
 */
#include "game/themes/animations/FullscreenUIImageEffect.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include "game/game_ui/IUIFactory.h"
#include "game/themes/animations/FullscreenUIOverlay.h"

namespace Themes {

FullscreenUIImageEffect::FullscreenUIImageEffect(std::string imageTemplate, Engine::Material material,
                                                 float alpha, float clearInside)
    : _imageTemplate(std::move(imageTemplate)),
      _material(std::move(material)),
      _alpha(alpha),
      _clearInside(clearInside) {
    // Written as a negated range so that NaN is rejected too: every comparison with NaN is false.
    if (!(alpha >= 0 && alpha <= 1))
        throw std::invalid_argument("FullscreenUIImageEffect: alpha must lie in [0, 1]");
    if (!(clearInside >= 0 && clearInside <= 1))
        throw std::invalid_argument("FullscreenUIImageEffect: clearInside must lie in [0, 1]");
}

FullscreenUIImageEffect::~FullscreenUIImageEffect() {
    if (_quit != nullptr)
        _quit->Unsubscribe(_quitSubscription);
    Clear();
}

void FullscreenUIImageEffect::Construct(const ThemeAnimationServices& services) {
    _uiFactory = services.uiFactory;
    _templates = services.templates;
    _tweens = services.tweens;
    _quit = services.applicationQuit;
    // The handler captures this, which is why the destructor unsubscribes before it does anything
    // else.
    if (_quit != nullptr)
        _quitSubscription = _quit->Subscribe([this] { Clear(); });
}

void FullscreenUIImageEffect::Clear() {
    _fadeIn.Kill();
    FullscreenUIOverlay::Destroy(_effect);
    _effect.reset();
    // Destroying one kills its fade, which ends its FadeOutAndDestroy.
    std::vector<std::weak_ptr<Engine::GameObject>> leaving = std::move(_leaving);
    // The list was moved out first, so nothing that runs while an image is destroyed meets a
    // half-walked _leaving. An image already gone locks to null.
    for (const auto& image : leaving)
        FullscreenUIOverlay::Destroy(image.lock());
}

Engine::Task<> FullscreenUIImageEffect::Activate(bool animate) {
    // The old fade goes before its image, since its setter holds a raw pointer to that image's
    // CanvasGroup. The replaced image vanishes at once, even when animated.
    _fadeIn.Kill();
    FullscreenUIOverlay::Destroy(_effect);
    _effect.reset();
    Engine::UI::Canvas* canvas = _uiFactory != nullptr ? _uiFactory->Canvas() : nullptr;
    if (canvas == nullptr || _templates == nullptr)
        return Completed();
    _effect = FullscreenUIOverlay::Spawn(*_templates, *canvas, _imageTemplate, _reportedMissing);
    if (!_effect)
        return Completed();
    // A backdrop: behind the board, so the pixels the board covers cost nothing.
    for (const auto& graphic : _effect->GetComponentsInChildren<Engine::UI::Graphic>(true))
        graphic->SetBehindScene(true);
    if (const auto image = _effect->GetComponentInChildren<Engine::UI::Image>(true)) {
        // A material without a main texture leaves the template's own texture in place.
        if (const std::string texture = _material.MainTexture(); !texture.empty())
            image->SetTexture(texture);
        image->SetColor(_material.MainColor());
        image->SetClearInside(_clearInside);
    }
    // The overlay's root has to carry a CanvasGroup; both fades work on its alpha.
    const std::shared_ptr<Engine::UI::CanvasGroup> group = _effect->GetComponent<Engine::UI::CanvasGroup>();
    if (!animate) {
        group->SetAlpha(_alpha);
        return Completed();
    }
    // Set before the tween starts, so the image cannot show at full strength ahead of the first
    // step.
    group->SetAlpha(0);
    Engine::TweenRunner& tweens = _tweens != nullptr ? *_tweens : Engine::TweenRunner::Current();
    Engine::UI::CanvasGroup* raw = group.get();
    // Linear over 0.1 s: with _alpha 0.6 the image stands at 0.3 after 0.05 s. The link ends the
    // tween with the image, so the raw pointer is not used after it.
    _fadeIn = tweens.FromTo([raw](float alpha) { raw->SetAlpha(alpha); }, 0.0f, _alpha, kFadeSeconds)
                  .SetEase(Engine::Ease::Linear)
                  .SetLink(*_effect);
    return _fadeIn.ToTask();
}

Engine::Task<> FullscreenUIImageEffect::Deactivate(bool animate) {
    // Stops the fade-in where it is; the fade-out then starts from that alpha.
    _fadeIn.Kill();
    std::shared_ptr<Engine::GameObject> image = std::move(_effect);
    _effect.reset();
    if (!image || image->IsDestroyed())
        return Completed();
    if (!animate) {
        image->Destroy();
        return Completed();
    }
    // Drops entries of images already freed, so the list does not grow with each theme change.
    std::erase_if(_leaving,
                  [](const std::weak_ptr<Engine::GameObject>& leaving) { return leaving.expired(); });
    _leaving.push_back(image);
    std::shared_ptr<Engine::UI::CanvasGroup> group = image->GetComponent<Engine::UI::CanvasGroup>();
    return FadeOutAndDestroy(std::move(image), std::move(group));
}

// Takes both pointers by value, so the coroutine itself keeps the image and its group alive across
// the wait.
Engine::Task<> FullscreenUIImageEffect::FadeOutAndDestroy(std::shared_ptr<Engine::GameObject> image,
                                                          std::shared_ptr<Engine::UI::CanvasGroup> group) {
    // From whatever alpha it shows (a fade-in may have been cut short) to nothing.
    Engine::TweenRunner& tweens = _tweens != nullptr ? *_tweens : Engine::TweenRunner::Current();
    Engine::UI::CanvasGroup* raw = group.get();
    // The time is the same whatever the starting alpha: from 0.3 it still takes 0.1 s.
    Engine::Tween fade =
        tweens.FromTo([raw](float alpha) { raw->SetAlpha(alpha); }, raw->Alpha(), 0.0f, kFadeSeconds)
            .SetEase(Engine::Ease::Linear)
            .SetLink(*image);
    try {
        co_await fade.ToTask();
    } catch (const Engine::OperationCanceledError&) {
        // Destroyed meanwhile (the game's quit, the effect's end): the fade is over all the same.
    }
    FullscreenUIOverlay::Destroy(image);
}

}  // namespace Themes
