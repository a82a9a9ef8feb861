#pragma once
// A line (or lines) of text in the world, centred on its object: a block's number lying on its top
// face, a caption floating over the board. Size is the height of one line in world units (scaled by
// the object's scale); a maximum width shrinks longer text to fit. The renderer only reads it.
//
// Facing::Flat lays the text in the object's local xy plane, read by a viewer looking along the
// object's +z with its +y up (rotate the object by Euler(90, 0, 0) to lay the text on a top face).
// Facing::Camera turns it towards the camera wherever the object is turned.

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

class TextLabel : public Component {
public:
    enum class Facing { Flat, Camera };

    TextLabel() = default;
    explicit TextLabel(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // A FontLibrary name; empty for the default font.
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    // A theme's sprite set for the glyphs, kept for the game; the renderer draws the font's glyphs.
    // Empty for plain glyphs.
    const std::string& SpriteSet() const { return _spriteSet; }
    void SetSpriteSet(std::string spriteSet) { _spriteSet = std::move(spriteSet); }
    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    float Size() const { return _size; }
    void SetSize(float lineHeight) { _size = lineHeight; }
    // 0 for no limit.
    float MaxWidth() const { return _maxWidth; }
    void SetMaxWidth(float width) { _maxWidth = width; }
    Facing GetFacing() const { return _facing; }
    void SetFacing(Facing facing) { _facing = facing; }
    // Drawn after other transparent objects with a lower order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    std::string _text;
    std::string _font;
    std::string _spriteSet;
    Engine::Color _color = Engine::Color::White();
    float _size = 0.5f;
    float _maxWidth = 0;
    Facing _facing = Facing::Flat;
    int _sortingOrder = 0;
};

}  // namespace Engine
