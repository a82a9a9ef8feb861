/*
 * Turns a swipe direction into a looping hand animation. Show picks the marker, the trail's
 * rotation and the finger's two end points, then passes the movement tween to Activate, which
 * joins it with a press-and-lift sequence and loops both. Only one loop exists at a time: Show
 * kills the previous sequence before building the next. Hide ends the panel for good, and every
 * later Show or Hide returns at once.
 */
#include "game/game_ui/panels/TutorialUI.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameUI::Panels {

TutorialUI::Variant TutorialUI::VariantOf(Engine::Vector2Int direction) {
    // Ties go to the vertical side: (2, 2) fails the first test, y is not 0, and the result is Up.
    // The y == 0 test is what sends (0, 0) to Right.
    if (std::abs(direction.x) > std::abs(direction.y) || direction.y == 0)
        return direction.x < 0 ? Variant::Left : Variant::Right;
    return direction.y < 0 ? Variant::Down : Variant::Up;
}

void TutorialUI::Show(Engine::Vector2Int direction) {
    if (_hidden || finger == nullptr || trail == nullptr || tutorialHolder == nullptr)
        return;
    Engine::Transform& fingerTransform = finger->Transform();
    // The finger's authored distance from the holder, taken once: later hints start from wherever the
    // running one left the finger.
    if (!_offsetTaken) {
        // Only the distance is kept, so an authored y of -60 or 60 gives 60; the variant decides
        // the side the finger starts from.
        _defaultOffset = std::fabs(fingerTransform.LocalPosition().y);
        _offsetTaken = true;
    }
    const bool horizontal = std::abs(direction.x) > std::abs(direction.y);
    // A marker that is not set leaves the holder where it is.
    if (Engine::UI::RectTransform* marker = horizontal ? horizontalPosition : verticalPosition)
        tutorialHolder->SetScreenPosition(marker->ScreenPosition());
    fingerTransform.SetLocalPosition({0, 0, 0});

    _variant = VariantOf(direction);
    // The old loop has to stop before the new one is built, or both would move the finger.
    _tutorialSequence.Kill();
    // Indexed by the variant's numeric value, so this order must follow the order of the enum.
    const float angles[] = {90.0f, -90.0f, 180.0f, 0.0f};  // left, right, down, up
    trail->Transform().SetLocalEulerAngles({0, 0, angles[static_cast<int>(_variant)]});
    // The rotation set above does not change the local rectangle, so its height is the trail's
    // length in every direction. The trail's object must have a RectTransform.
    const float h = trail->Owner().FindComponent<Engine::UI::RectTransform>()->LocalRect().height;
    const float d = _defaultOffset;
    Engine::Vector3 from, to;
    // The finger travels exactly the trail's length h. With d = 60 and h = 200, Left runs from 60
    // to -140 and Right from -60 to 140.
    switch (_variant) {
        case Variant::Left:
            from = {d, 0, 0};
            to = {d - h, 0, 0};
            break;
        case Variant::Right:
            from = {-d, 0, 0};
            to = {h - d, 0, 0};
            break;
        case Variant::Down:
            from = {0, d, 0};
            to = {0, d - h, 0};
            break;
        case Variant::Up:
            from = {0, -d, 0};
            to = {0, h - d, 0};
            break;
    }
    Engine::Transform* moved = &fingerTransform;
    Activate(Engine::TweenRunner::Current().FromTo(
        [moved](Engine::Vector3 position) { moved->SetLocalPosition(position); }, from, to, duration));
}

void TutorialUI::Activate(Engine::Tween fingerTween) {
    finger->SetEnabled(true);
    trail->SetEnabled(true);
    _fingerTween = fingerTween;
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    Engine::Transform& hand = finger->Transform();
    Engine::UI::Image* image = finger;
    const Engine::Color white = Engine::Color::White();
    // With a duration of 1.2 the hand presses from 0 to 0.3 s and lifts from 0.3 to 1.2 s, while
    // the finger fades out from 0.9 s. The callback at 1.2 s makes it opaque again for the next
    // round.
    Engine::Sequence press =
        tweens.NewSequence()
            .Append(tweens.LocalRotate(hand, {0, 0, 20}, duration * 0.25f))
            .Join(tweens.Scale(hand, 0.85f, duration * 0.25f))
            .Append(tweens.LocalRotate(hand, {0, 0, 0}, duration * 0.75f))
            .Join(tweens.Scale(hand, 1.0f, duration * 0.75f))
            .Insert(duration * 0.75f, tweens.To([image] { return image->Color(); },
                                                [image](Engine::Color c) { image->SetColor(c); },
                                                Engine::Color{1, 1, 1, 0}, duration * 0.25f))
            .InsertCallback(duration, [image, white] { image->SetColor(white); });
    // Children are destroyed before their parent: by the time a destroyed panel kills its sequence the
    // finger may be gone.
    std::weak_ptr<Engine::GameObject> fingerObject = finger->Owner().weak_from_this();
    // Movement and press both last one duration, so they stay in step on every loop.
    _tutorialSequence = tweens.NewSequence()
                            .Append(fingerTween)
                            .Join(press)
                            .SetLoops(-1)
                            .SetEase(Engine::Ease::InOutQuad)
                            .SetLink(Owner())
                            .OnKill([fingerObject] {
                                const std::shared_ptr<Engine::GameObject> object = fingerObject.lock();
                                if (object && !object->IsDestroyed())
                                    object->Transform().SetLocalPosition({0, 0, 0});
                            });
}

void TutorialUI::Hide() {
    if (_hidden || Owner().IsDestroyed())
        return;
    // Set before the event is raised, so a listener that calls Hide again returns at once. The
    // event also comes before Destroy, while the panel still exists.
    _hidden = true;
    _closed.Raise();
    _tutorialSequence.Kill();
    Owner().Destroy();
}

void TutorialUI::OnDestroy() {
    // Covers a panel that is destroyed without Hide.
    _tutorialSequence.Kill();
}

}  // namespace GameUI::Panels
