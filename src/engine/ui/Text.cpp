#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"

namespace Engine::UI {

namespace {

// Scripts written without spaces between words (Chinese, Japanese) may break a line between any two
// of their characters; Korean, like the Latin scripts, breaks at spaces.
bool BreaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x3000 && c <= 0x303F);
}

// Marks that never begin a line (closing brackets, commas, stops, the long vowel mark) and ones that
// never end it (opening brackets).
bool NeverStartsALine(char32_t c) {
    return std::u32string_view(U"、。，．！？：；）」』〉》】〕ー々…・ぁぃぅぇぉっゃゅょァィゥェォッャュョ")
               .find(c) != std::u32string_view::npos;
}
bool NeverEndsALine(char32_t c) {
    return std::u32string_view(U"（「『〈《【〔").find(c) != std::u32string_view::npos;
}

// The length of the UTF-8 sequence a lead byte starts (1 for anything malformed).
std::size_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// A word cut at the places such scripts may break: pieces that join without a space.
std::vector<std::string> Pieces(const std::string& word) {
    std::vector<std::string> pieces;
    char32_t previous = 0;
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(word[at])), word.size() - at);
        const std::string character = word.substr(at, length);
        const std::u32string decoded = Utf8::Decode(character);
        const char32_t c = decoded.empty() ? 0 : decoded[0];
        const bool breakHere = !pieces.empty() && (BreaksAround(c) || BreaksAround(previous)) &&
                               !NeverStartsALine(c) && !NeverEndsALine(previous);
        if (pieces.empty() || breakHere)
            pieces.push_back(character);
        else
            pieces.back() += character;
        previous = c;
        at += length;
    }
    return pieces;
}

}  // namespace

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
            const std::size_t end = std::min(_text.find_first_of(" \n", at), _text.size());
            const std::string word = _text.substr(at, end - at);
            bool first = true;
            for (const std::string& piece : Pieces(word)) {
                const std::string joined = first ? " " : "";
                const std::string candidate = line.empty() ? piece : line + joined + piece;
                if (!line.empty() && atlas.MeasureWidth(candidate, 1.0f) > width) {
                    _wrapped += line + "\n";
                    line = piece;
                } else {
                    line = candidate;
                }
                first = false;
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
    if (_resolvedAtlas != nullptr && _resolvedText == _text && _resolvedFont == _font &&
        _resolvedFallback == _fallbackFont && _resolvedGeneration == fonts.Generation())
        return *_resolvedAtlas;
    _resolvedGeneration = fonts.Generation();
    _resolvedText = _text;
    _resolvedFont = _font;
    _resolvedFallback = _fallbackFont;
    FontAtlas& own = fonts.Get(_font);
    _resolvedAtlas = &own;
    if (!_fallbackFont.empty() && fonts.Contains(_fallbackFont)) {
        for (char32_t codepoint : Utf8::Decode(_text)) {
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
