#pragma once
// A UI text label: UTF-8 text in a font (a FontLibrary name; empty for the default font), a size (the
// height of one line from descender to ascender, in local units), a colour and an alignment inside the
// element's rectangle. With wrapping, lines break between words to fit the rectangle's width (and between
// the characters of scripts written without spaces, as Chinese and Japanese are); text
// that still does not fit (a long word, too many lines, no wrapping) shrinks until it does, unless
// shrinking is switched off. Text the font has no glyphs for (a caption in CJK in a Latin font) is
// drawn in the fallback font, the CJK font by default, which has Latin glyphs too. The layout is kept until
// the text, font, size or width change, so a steady label builds without allocating.

#include <cstdint>
#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class FontLibrary;
}

namespace Engine::UI {

class Text : public Graphic {
public:
    enum class Alignment {
        TopLeft,
        TopCenter,
        TopRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
    };

    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    // Empty: no fallback.
    const std::string& FallbackFont() const { return _fallbackFont; }
    void SetFallbackFont(std::string font) { _fallbackFont = std::move(font); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool value) { _shrinkToFit = value; }

    // The size the text was last drawn at (after shrinking), local units.
    float DrawnSize() const { return _drawnSize; }

    void PopulateMesh(VertexHelper& mesh, const GraphicContext& context) override;

private:
    void Relayout(FontAtlas& atlas, float width);
    // The font that draws the text: the own one, or the fallback when the own one lacks glyphs.
    FontAtlas& Resolve(FontLibrary& fonts);

    std::string _text;
    std::string _font;
    std::string _fallbackFont{"WenQuanYiMicroHei"};
    float _fontSize = 40;
    Alignment _alignment = Alignment::MiddleCenter;
    bool _wrap = false;
    bool _shrinkToFit = true;
    float _drawnSize = 0;

    // The layout at size 1 of the text as wrapped, and what it was made from.
    FontAtlas::TextLayout _layout;
    std::string _wrapped;
    std::string _laidOutText;
    std::string _resolvedText, _resolvedFont, _resolvedFallback;
    FontAtlas* _resolvedAtlas = nullptr;
    uint64_t _resolvedGeneration = 0;  // FontLibrary::Generation when resolved
    const FontAtlas* _laidOutAtlas = nullptr;
    int _laidOutAtlasHeight = 0;
    float _laidOutWidth = -1;
    bool _laidOutWrap = false;
};

}  // namespace Engine::UI
