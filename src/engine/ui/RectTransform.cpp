/*
 * Turns anchors, pivot and size into a rectangle and a map to screen pixels. PlaceIn does one step
 * from parent to child; PlacementOfArea recurses up to the nearest canvas, or to the root, and
 * applies those steps on the way back. The screen queries start from that fresh result, not from
 * the stored layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 local = Transform().LocalPosition();
    return {local.x, local.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = Transform().LocalPosition();
    // z is carried over, since the anchored position covers only x and y.
    Transform().SetLocalPosition({position.x, position.y, local.z});
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Rect& area = parent.rect;
    const Vector2 low{area.x + area.width * _anchorMin.x, area.y + area.height * _anchorMin.y};
    const Vector2 high{area.x + area.width * _anchorMax.x, area.y + area.height * _anchorMax.y};
    // In a parent 200 wide, anchors 0.25 and 0.75 span 100; a size delta of -20 leaves 80.
    const Vector2 size = (high - low) + _sizeDelta;
    const Vector2 reference{low.x + (high.x - low.x) * _pivot.x, low.y + (high.y - low.y) * _pivot.y};
    const Engine::Transform& transform = Transform();
    const Vector3 scale = transform.LocalScale();
    Placement placement;
    // Applied right to left: scale and rotation act about the pivot, then the pivot is moved into
    // place.
    placement.toScreen = parent.toScreen * Affine2::Translation(reference + AnchoredPosition()) *
                         Affine2::Rotation(transform.LocalEulerAngles().z) *
                         Affine2::Scale({scale.x, scale.y});
    placement.rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    return placement;
}

RectTransform::Placement RectTransform::PlacementOfArea(const GameObject& object) {
    // A canvas ends the walk, so a nested canvas takes nothing from its parents' placement.
    if (auto canvas = object.GetComponent<Canvas>())
        return canvas->RootPlacement();
    const GameObject* parent = object.Parent();
    Placement outer = parent != nullptr ? PlacementOfArea(*parent) : Placement{};
    if (auto rect = object.GetComponent<RectTransform>())
        return rect->PlaceIn(outer);
    return outer;
}

RectTransform::Placement RectTransform::CurrentPlacement() const {
    return PlacementOfArea(Owner());
}

Vector2 RectTransform::ScreenPosition() const {
    return CurrentPlacement().toScreen.Apply({0, 0});
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    const GameObject* parent = Owner().Parent();
    const Placement outer = parent != nullptr ? PlacementOfArea(*parent) : Placement{};
    // Where the pivot would be with a zero anchored position, in the parent's space.
    SetAnchoredPosition({0, 0});
    const Placement atZero = PlaceIn(outer);
    const Affine2 toParent = outer.toScreen.Inverse();
    const Vector2 target = toParent.Apply(pixels);
    // Both points are compared in the parent's space, so 30 pixels at a scale of 2 become a move
    // of 15 units.
    const Vector2 origin = toParent.Apply(atZero.toScreen.Apply({0, 0}));
    SetAnchoredPosition(target - origin);
}

Rect RectTransform::ScreenBounds() const {
    const Placement placement = CurrentPlacement();
    const Rect& r = placement.rect;
    const Vector2 corners[4] = {
        placement.toScreen.Apply(r.Min()), placement.toScreen.Apply({r.x + r.width, r.y}),
        placement.toScreen.Apply(r.Max()), placement.toScreen.Apply({r.x, r.y + r.height})};
    return BoundsOf(corners);
}

}  // namespace Engine::UI
