#pragma once
// What a sprite name stands for: a procedural shape (a rectangle with a corner radius, a circle, a dot),
// a glyph of a font (icons come from the icon font), or a texture by name.

#include <string>

namespace Engine::UI {

struct Sprite {
    enum class Kind { Shape, Glyph, Texture };

    Kind kind = Kind::Shape;
    // Shapes: the corner radius as a fraction of the shorter side (0 square corners, 0.5 round ends),
    // whether the shape keeps a square (a circle), and how much of each side is left empty (a dot).
    float cornerFraction = 0;
    bool square = false;
    float inset = 0;
    // Glyphs: a FontLibrary name and the character.
    std::string font;
    char32_t codepoint = 0;
    // Textures: a TextureLibrary name.
    std::string texture;
};

}  // namespace Engine::UI
