#pragma once
// One node of the stage bar: a dot where a stage boundary is, and the bar of the segment to the next
// node, which grows from the node towards the next one when the player has passed (Fill). The node's
// rectangle has its pivot at its left end; its anchors are collapsed to one point of the bar's area,
// and filling moves the maximum anchor right by a fraction of the area's width.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace GameUI::Panels {

class StageBarNode : public Engine::Component {
public:
    static constexpr float kColorSeconds = 0.1f;

    // The node's own rectangle, looked up once.
    Engine::UI::RectTransform* RectTransform();
    // Kills a running colour change; sets the colour at once, or over 0.1 s when animated. Does nothing
    // once the image or its object is gone.
    void SetColor(Engine::Color color, bool animate);
    // Shows the bar and stretches it over `time` seconds until its maximum anchor is `fraction` of the
    // area's width right of its minimum one.
    void Fill(float time, float fraction);

    // Set by the template.
    Engine::UI::Image* image = nullptr;
    Engine::UI::Image* dot = nullptr;  // optional: coloured with the bar

protected:
    void OnDestroy() override { _colorTween.Kill(); }

private:
    Engine::UI::RectTransform* _rectTransform = nullptr;
    Engine::Tween _colorTween;
    Engine::Tween _fillTween;
};

}  // namespace GameUI::Panels
