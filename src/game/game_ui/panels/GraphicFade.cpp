/*
 * Both fade directions run through AlphaTween, which starts the tween at once; the Task forms only
 * wrap the returned tween for awaiting.
 */
#include "game/game_ui/panels/GraphicFade.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

namespace GameUI::Panels {

namespace {

Engine::Tween AlphaTween(Engine::UI::Graphic& graphic, float from, float to, float time, Engine::Ease ease) {
    Engine::UI::Graphic* target = &graphic;
    // The colour is read afresh at each step and only its alpha replaced, so a theme recolouring
    // the graphic during a fade is kept.
    auto set = [target](float a) {
        Engine::Color color = target->Color();
        color.a = a;
        target->SetColor(color);
    };
    set(from);
    // The setter holds a raw pointer, so the tween is linked to the graphic's object.
    return Engine::TweenRunner::Current().FromTo(set, from, to, time).SetEase(ease).SetLink(graphic.Owner());
}

}  // namespace

Engine::Tween GraphicFadeExtensions::FadeInTween(Engine::UI::Graphic& graphic, float time, float endValue,
                                                 Engine::Ease ease) {
    // The own alpha is read before AlphaTween sets it to 0: a graphic at 0.6 fades from 0 to 0.6.
    // One already faded out would end at 0, so such callers pass endValue.
    const float end = std::fabs(endValue - kOwnAlpha) < 0.01f ? graphic.Color().a : endValue;
    return AlphaTween(graphic, 0, end, time, ease);
}

Engine::Tween GraphicFadeExtensions::FadeOutTween(Engine::UI::Graphic& graphic, float time,
                                                  Engine::Ease ease) {
    return AlphaTween(graphic, graphic.Color().a, 0, time, ease);
}

Engine::Task<> GraphicFadeExtensions::FadeIn(Engine::UI::Graphic& graphic, float time, float endValue,
                                             Engine::Ease ease, Engine::CancellationToken ct) {
    return FadeInTween(graphic, time, endValue, ease).ToTask(ct);
}

Engine::Task<> GraphicFadeExtensions::FadeOut(Engine::UI::Graphic& graphic, float time, Engine::Ease ease,
                                              Engine::CancellationToken ct) {
    return FadeOutTween(graphic, time, ease).ToTask(ct);
}

}  // namespace GameUI::Panels
