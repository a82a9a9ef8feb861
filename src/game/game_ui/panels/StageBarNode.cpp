/*
 * Colours and stretches one segment of the stage bar. SetColor and Fill each keep their own tween,
 * so a node can fade and grow at the same time, and a new call replaces the running tween of its
 * own kind.
 */
#include "game/game_ui/panels/StageBarNode.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameUI::Panels {

Engine::UI::RectTransform* StageBarNode::RectTransform() {
    if (_rectTransform == nullptr)
        _rectTransform = Owner().FindComponent<Engine::UI::RectTransform>();
    return _rectTransform;
}

void StageBarNode::SetColor(Engine::Color color, bool animate) {
    // Stopped even when the colour is set at once, or the old fade would overwrite it on its next
    // step.
    _colorTween.Kill();
    if (image == nullptr || Owner().IsDestroyed())
        return;
    // The tween's functions capture the image pointers themselves; the link ties the tween to the
    // node's object.
    Engine::UI::Image* bar = image;
    Engine::UI::Image* point = dot;
    if (!animate) {
        bar->SetColor(color);
        if (point != nullptr)
            point->SetColor(color);
        return;
    }
    _colorTween = Engine::TweenRunner::Current()
                      .To([bar] { return bar->Color(); },
                          [bar, point](Engine::Color c) {
                              bar->SetColor(c);
                              if (point != nullptr)
                                  point->SetColor(c);
                          },
                          color, kColorSeconds)
                      .SetLink(Owner());
}

void StageBarNode::Fill(float time, float fraction) {
    Engine::UI::RectTransform* rect = RectTransform();
    if (image == nullptr || rect == nullptr)
        return;
    image->SetEnabled(true);
    // Measured from the minimum anchor, not the current maximum, so repeated calls do not add up:
    // a minimum x of 0.25 and a fraction of 0.5 end at 0.75 each time.
    const Engine::Vector2 end{rect->AnchorMin().x + fraction, rect->AnchorMin().y};
    _fillTween.Kill();
    if (time <= 0) {
        rect->SetAnchorMax(end);
        return;
    }
    _fillTween = Engine::TweenRunner::Current()
                     .To([rect] { return rect->AnchorMax(); },
                         [rect](Engine::Vector2 v) { rect->SetAnchorMax(v); }, end, time)
                     .SetLink(Owner());
}

}  // namespace GameUI::Panels
