#pragma once
// Text drawn over the scene in screen space: captions, counters, button labels. Units are reference
// pixels (see Renderer::SetUiReferenceHeight), y up; size is the height of one line. The text block's
// pivot (by its anchor) sits at the anchor's point of the screen plus the offset, and each line is
// aligned by the anchor's column (left, centre, right). The renderer only reads it.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/ScreenAnchor.h"
#include "engine/scene/Component.h"

namespace Engine {

class ScreenText : public Component {
public:
    ScreenText() = default;
    explicit ScreenText(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // A FontLibrary name; empty for the default font (use FontLibrary::kCjkFont for CJK text).
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    float Size() const { return _size; }
    void SetSize(float lineHeight) { _size = lineHeight; }
    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    ScreenAnchor Anchor() const { return _anchor; }
    void SetAnchor(ScreenAnchor anchor) { _anchor = anchor; }
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    std::string _text;
    std::string _font;
    float _size = 48;
    Engine::Color _color = Engine::Color::White();
    ScreenAnchor _anchor = ScreenAnchor::TopCenter;
    Vector2 _offset;
    int _sortingOrder = 0;
};

}  // namespace Engine
