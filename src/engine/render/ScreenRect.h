#pragma once
// A filled rectangle with rounded corners drawn over the scene in screen space: panel backgrounds,
// bars, the backing of a caption. Units are reference pixels (see Renderer::SetUiReferenceHeight),
// y up; the rectangle's pivot (by its anchor) sits at the anchor's point of the screen plus the offset.
// Screen elements are drawn by sorting order, then in scene order. The renderer only reads it.

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/ScreenAnchor.h"
#include "engine/scene/Component.h"

namespace Engine {

class ScreenRect : public Component {
public:
    ScreenAnchor Anchor() const { return _anchor; }
    void SetAnchor(ScreenAnchor anchor) { _anchor = anchor; }
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    // Clamped to half the shorter side when drawn.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    ScreenAnchor _anchor = ScreenAnchor::Center;
    Vector2 _offset;
    Vector2 _size{100, 100};
    float _cornerRadius = 0;
    Engine::Color _color = Engine::Color::White();
    int _sortingOrder = 0;
};

}  // namespace Engine
