#pragma once
// The tutorial hand: a finger that slides along a trail in the direction of the swipe to make, pressing
// and lifting as it goes, looping until the panel is hidden. Horizontal hints are shown at one marker
// of the panel and vertical ones at another, so the hand stays clear of the board's middle.

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include "game/game_ui/ITutorialUI.h"

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace GameUI::Panels {

class TutorialUI : public Engine::Component, public ITutorialUI {
public:
    // The variant of a hint direction: horizontal when |x| > |y| (left when x < 0, else right, also
    // for (0, 0)), otherwise down when y < 0, else up.
    enum class Variant { Left, Right, Down, Up };
    static Variant VariantOf(Engine::Vector2Int direction);

    Engine::Event<>& Closed() override { return _closed; }
    void Show(Engine::Vector2Int direction) override;
    void Hide() override;

    Variant CurrentVariant() const { return _variant; }
    bool IsLooping() const { return _tutorialSequence.IsActive(); }

    // Set by the template.
    Engine::UI::RectTransform* tutorialHolder = nullptr;
    Engine::UI::Image* finger = nullptr;
    Engine::UI::Image* trail = nullptr;
    float duration = 1.2f;
    Engine::UI::RectTransform* horizontalPosition = nullptr;
    Engine::UI::RectTransform* verticalPosition = nullptr;

protected:
    void OnDestroy() override;

private:
    void Activate(Engine::Tween fingerTween);

    Engine::Event<> _closed;
    Engine::Sequence _tutorialSequence;
    Engine::Tween _fingerTween;
    float _defaultOffset = 0;
    bool _offsetTaken = false;
    Variant _variant = Variant::Right;
    bool _hidden = false;
};

}  // namespace GameUI::Panels
