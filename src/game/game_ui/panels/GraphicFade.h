#pragma once
// Alpha fades of UI graphics that can be awaited: FadeIn tweens a graphic from alpha 0 to endValue
// (its own alpha when endValue is -1), FadeOut to alpha 0; the token firing kills the tween.

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Graphic;
}

namespace GameUI::Panels {

class GraphicFadeExtensions {
public:
    static constexpr float kOwnAlpha = -1;

    static Engine::Tween FadeInTween(Engine::UI::Graphic& graphic, float time, float endValue = kOwnAlpha,
                                     Engine::Ease ease = Engine::Ease::Linear);
    static Engine::Tween FadeOutTween(Engine::UI::Graphic& graphic, float time,
                                      Engine::Ease ease = Engine::Ease::Linear);
    static Engine::Task<> FadeIn(Engine::UI::Graphic& graphic, float time, float endValue = kOwnAlpha,
                                 Engine::Ease ease = Engine::Ease::Linear, Engine::CancellationToken ct = {});
    static Engine::Task<> FadeOut(Engine::UI::Graphic& graphic, float time,
                                  Engine::Ease ease = Engine::Ease::Linear,
                                  Engine::CancellationToken ct = {});
};

}  // namespace GameUI::Panels
