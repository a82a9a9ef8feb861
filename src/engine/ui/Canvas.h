#pragma once
// The root of a UI tree: the area of the whole screen in canvas units, the scale from canvas units to
// screen pixels, the screen's safe area, and the order in which canvases draw. The UI system tells each
// of its canvases the screen size and safe area every frame (UISystem::AddCanvas).
//
// The scale factor is either fixed (SetScaleFactor) or follows the screen: with a reference height set,
// it is the screen height divided by it, so a layout made for that height looks the same at any window
// size.

#include "engine/core/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/ui/Geometry2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Canvas : public Component {
public:
    // Canvas units to screen pixels; positive.
    float ScaleFactor() const { return _scaleFactor; }
    // A fixed factor (and no reference height). Non-positive or non-finite: std::invalid_argument.
    void SetScaleFactor(float factor);
    // 0 for none; otherwise the factor follows screen height / reference. Negative: invalid_argument.
    float ReferenceHeight() const { return _referenceHeight; }
    void SetReferenceHeight(float pixels);

    // Higher orders draw later (over lower ones) and take pointers first.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Whether element paths (UISystem::FindVisible, VisibleElements) start with this canvas object's
    // own name: for a panel that is a canvas of its own. Off: paths start below it (a UI root).
    bool NamedInPaths() const { return _namedInPaths; }
    void SetNamedInPaths(bool value) { _namedInPaths = value; }

    Vector2Int ScreenSize() const { return _screenSize; }
    // Pixels, origin bottom left.
    Rect SafeArea() const { return _safeArea; }
    void SetScreen(Vector2Int screenSize, Rect safeArea);

    // The screen in canvas units, from the bottom left corner.
    RectTransform::Placement RootPlacement() const;

private:
    void Refresh();

    float _fixedFactor = 1;
    float _scaleFactor = 1;
    float _referenceHeight = 0;
    int _sortingOrder = 0;
    bool _namedInPaths = false;
    Vector2Int _screenSize{0, 0};
    Rect _safeArea;
};

}  // namespace Engine::UI
