#pragma once
// The layout of one UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle where the element's corners are tied), a pivot (the fraction of the element's own
// rectangle that sits at its position), a size difference to the anchored area and a position of the
// pivot relative to the anchors' reference point. Position, rotation (about the screen axis, the
// object's local Euler z) and scale are the object's own Transform, so the tween runner's local move,
// rotate and scale tweens drive UI elements as they drive any object.
//
// Units are canvas units: a canvas with scale factor s draws one unit as s screen pixels. Where an
// element is on screen is computed from its parents up to the Canvas on demand (Placement()), and once
// per frame for the whole tree by the UI system, which keeps that result for pointer routing
// (LastPlacement()).

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Geometry2D.h"

namespace Engine::UI {

class Canvas;

class RectTransform : public Component {
public:
    // Where an element is: its rectangle in its own local space (the pivot at the origin) and the map
    // from that space to screen pixels (origin bottom left, y up).
    struct Placement {
        Affine2 toScreen;
        Rect rect;
    };
    // What the element inherits from the canvas groups above it, as of the last layout pass.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksPointer = true;
        bool laidOut = false;  // reached by a layout pass since it became active
    };

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vector2 anchor) { _anchorMin = anchor; }
    void SetAnchorMax(Vector2 anchor) { _anchorMax = anchor; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    // The size minus the size of the anchored area (with equal anchors: the size itself).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size) { _sizeDelta = size; }
    // The pivot's offset from the anchors' reference point: the Transform's local x and y.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // Computed now from the parents (walking up to the canvas). Outside a canvas the parent's area is
    // empty and the map is the identity.
    Placement CurrentPlacement() const;
    // The element's rectangle in its own space.
    Rect LocalRect() const { return CurrentPlacement().rect; }
    // The pivot in screen pixels.
    Vector2 ScreenPosition() const;
    // Moves the element (its anchored position) so its pivot lands on the screen point.
    void SetScreenPosition(Vector2 pixels);
    // The screen box around the element's four corners.
    Rect ScreenBounds() const;

    // This element placed in its parent's placement.
    Placement PlaceIn(const Placement& parent) const;

    // Kept by the layout pass.
    const Placement& LastPlacement() const { return _last; }
    const State& LastState() const { return _state; }
    void SetLastLayout(const Placement& placement, const State& state) {
        _last = placement;
        _state = state;
    }

    // The placement of the area children of `object` are laid out in: the object's own placement when
    // it has a rectangle or a canvas, else its parent's.
    static Placement PlacementOfArea(const GameObject& object);

protected:
    void OnDisable() override { _state.laidOut = false; }

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Placement _last;
    State _state;
};

}  // namespace Engine::UI
