/*
 * Turns a string into glyph quads inside a rectangle. PopulateMesh asks Resolve for the atlas,
 * calls Relayout if an input of the stored layout has changed, then fits the size, places the
 * lines and emits the quads. The layout is made at size 1 and scaled while drawing, so without
 * wrapping a new font size or a shrink reuses it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"

namespace Engine::UI {

void Text::Relayout(FontAtlas& atlas, float width) {
    _laidOutText = _text;
    _laidOutAtlas = &atlas;
    _laidOutWidth = width;
    _laidOutWrap = _wrap;
    _wrapped.clear();
    if (_wrap && width > 0) {
        // Greedy: words join the line while it fits; a word wider than the line stands alone.
        std::string line;
        std::size_t at = 0;
        while (at <= _text.size()) {
            // After the last word, end is the text's size, so at passes it and the loop stops.
            // Double spaces inside a line survive, because the empty word between them still adds
            // its space.
            const std::size_t end = std::min(_text.find_first_of(" \n", at), _text.size());
            const std::string word = _text.substr(at, end - at);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && atlas.MeasureWidth(candidate, 1.0f) > width) {
                _wrapped += line + "\n";
                line = word;
            } else {
                line = candidate;
            }
            if (end < _text.size() && _text[end] == '\n') {
                _wrapped += line + "\n";
                line.clear();
            }
            at = end + 1;
        }
        _wrapped += line;
    } else {
        _wrapped = _text;
    }
    _layout = atlas.Layout(_wrapped, 1.0f);
    // Baking glyphs may have grown the atlas; remember its size after that.
    _laidOutAtlasHeight = atlas.AtlasHeight();
}

FontAtlas& Text::Resolve(FontLibrary& fonts) {
    // The search for missing glyphs is skipped while the text and the font names are unchanged.
    if (_resolvedAtlas != nullptr && _resolvedText == _text && _resolvedFont == _font &&
        _resolvedFallback == _fallbackFont)
        return *_resolvedAtlas;
    _resolvedText = _text;
    _resolvedFont = _font;
    _resolvedFallback = _fallbackFont;
    FontAtlas& own = fonts.Get(_font);
    _resolvedAtlas = &own;
    if (!_fallbackFont.empty() && fonts.Contains(_fallbackFont)) {
        for (char32_t codepoint : Utf8::Decode(_text)) {
            // One missing glyph moves the whole text to the fallback; spaces and control
            // characters such as line breaks do not count.
            if (codepoint > U' ' && !own.HasGlyph(codepoint)) {
                _resolvedAtlas = &fonts.Get(_fallbackFont);
                break;
            }
        }
    }
    return *_resolvedAtlas;
}

void Text::PopulateMesh(VertexHelper& mesh, const GraphicContext& context) {
    _drawnSize = 0;
    if (_text.empty() || !(_fontSize > 0))
        return;
    FontAtlas& atlas = Resolve(context.fonts);
    const Rect& r = context.rect;
    // Wrapping measures at size 1, so the width is in units of the font size.
    const float wrapWidth = _wrap ? r.width / _fontSize : 0.0f;
    // The atlas height is compared because glyphs baked for another label can grow the atlas,
    // while the stored quads still carry coordinates from before.
    if (_laidOutText != _text || _laidOutAtlas != &atlas || _laidOutAtlasHeight != atlas.AtlasHeight() ||
        _laidOutWrap != _wrap || (_wrap && std::fabs(_laidOutWidth - wrapWidth) > 1e-4f))
        Relayout(atlas, wrapWidth);
    if (_layout.quads.empty())
        return;

    const float lines = static_cast<float>(std::max(_layout.lineCount, 1));
    const float blockHeight = (lines - 1) * _layout.lineHeight + (atlas.Ascent() - atlas.Descent());
    float size = _fontSize;
    if (_shrinkToFit && r.width > 0 && r.height > 0) {
        // For a 200 by 50 rectangle, a layout 10 wide and 1 high at size 40 needs 400, so the size
        // drops to 20; the height check then starts from 20.
        if (_layout.width * size > r.width)
            size = r.width / _layout.width;
        if (blockHeight * size > r.height)
            size = r.height / blockHeight;
    }
    _drawnSize = size;

    // Relies on the enum's order, three columns per row: MiddleRight is 5, so column is 2 * 0.5 =
    // 1 and row is 1 - 1 * 0.5 = 0.5.
    const int index = static_cast<int>(_alignment);
    const float column = static_cast<float>(index % 3) * 0.5f;      // 0 left, 0.5 centre, 1 right
    const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;  // 1 top, 0.5 middle, 0 bottom
    // The block's top edge, then the first baseline under it. Centred text centres its capitals when
    // it is one line, so digits and captions sit in the middle of buttons.
    float top;
    if (lines == 1 && row == 0.5f) {
        const float cap = atlas.CapHeight() * size;
        // Taking the ascent off again below leaves the baseline half a capital height under the
        // middle.
        top = r.y + r.height * 0.5f + cap * 0.5f + atlas.Ascent() * size - cap;
    } else {
        top = r.y + (r.height - blockHeight * size) * row + blockHeight * size;
    }
    const float baseline = top - atlas.Ascent() * size;

    const Engine::Color color = context.color;
    mesh.atlas = &atlas;
    for (const FontAtlas::Quad& quad : _layout.quads) {
        const float lineWidth = _layout.lineWidths[static_cast<std::size_t>(quad.line)] * size;
        const float x = r.x + (r.width - lineWidth) * column;
        const Vector2 low{x + quad.min.x * size, baseline + quad.min.y * size};
        const Vector2 high{x + quad.max.x * size, baseline + quad.max.y * size};
        mesh.AddQuad(VertexHelper::GlyphVertex(low, {quad.uvMin.x, quad.uvMax.y}, color),
                     VertexHelper::GlyphVertex({high.x, low.y}, {quad.uvMax.x, quad.uvMax.y}, color),
                     VertexHelper::GlyphVertex(high, {quad.uvMax.x, quad.uvMin.y}, color),
                     VertexHelper::GlyphVertex({low.x, high.y}, {quad.uvMin.x, quad.uvMin.y}, color));
    }
}

}  // namespace Engine::UI
