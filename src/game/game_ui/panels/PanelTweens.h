#pragma once
// The small animations the modal panels are made of: a graphic's alpha fading and an element popping
// in from scale zero. Each tween is linked to the element's object, so it dies with the panel.

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

namespace GameUI::Panels {

inline Engine::Tween FadeGraphic(Engine::UI::Graphic& graphic, float alpha, float seconds) {
    Engine::UI::Graphic* raw = &graphic;
    return Engine::TweenRunner::Current()
        .To([raw] { return raw->Color().a; },
            [raw](float value) { raw->SetColor(raw->Color().WithAlpha(value)); }, alpha, seconds)
        .SetEase(Engine::Ease::Linear)
        .SetLink(graphic.Owner());
}

inline Engine::Tween PopIn(Engine::GameObject& object, float seconds) {
    object.Transform().SetLocalScale({0, 0, 0});
    return Engine::TweenRunner::Current()
        .Scale(object.Transform(), 1.0f, seconds)
        .SetEase(Engine::Ease::OutBack)
        .SetLink(object);
}

}  // namespace GameUI::Panels
