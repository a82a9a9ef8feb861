#pragma once
// The number shown on a block or an arithmetic gate, as plain data the renderer reads: the text, the
// font, an optional sprite set for the glyphs, and the colour.

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace CoreMechanic::Entities {

class TextLabel : public Engine::Component {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    // Empty: plain glyphs of the font.
    const std::string& SpriteSet() const { return _spriteSet; }
    void SetSpriteSet(std::string spriteSet) { _spriteSet = std::move(spriteSet); }
    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }

private:
    std::string _text;
    std::string _font;
    std::string _spriteSet;
    Engine::Color _color = Engine::Color::White();
};

}  // namespace CoreMechanic::Entities
