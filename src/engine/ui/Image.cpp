/*
 * Builds an image's mesh by picking one of three sources: the image's own texture if set, else its
 * named sprite, else a plain shape. PopulateMesh works out the target rectangle for that source
 * and passes an emit function that turns a unit-square point (u, v) into a vertex and returns its
 * index. EmitFilled and EmitFrame decide which part of the unit square gets triangles, so the fill
 * logic knows nothing of shapes, glyphs or textures. The setters keep the fractions within 0..1,
 * which the emitters rely on.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/SpriteLibrary.h"

namespace Engine::UI {

namespace {

constexpr float kPi = 3.14159265358979f;

// The largest centred square: a 100 x 60 rectangle gives side 60, moved 20 to the right.
Rect Square(const Rect& r) {
    const float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

// The corners of the unit square (u, v from the lower left) as the fill leaves them, emitted as a
// polygon fan through `emit(u, v)` and `triangle(a, b, c)`.
template <typename Emit>
void EmitFilled(Image::Type type, Image::FillMethod method, int origin, bool clockwise, float amount,
                Emit&& emit, VertexHelper& mesh) {
    auto quad = [&](float u0, float v0, float u1, float v1) {
        const uint32_t a = emit(u0, v0);
        const uint32_t b = emit(u1, v0);
        const uint32_t c = emit(u1, v1);
        const uint32_t d = emit(u0, v1);
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
    };
    // Radial code below relies on these two exits: past them the amount is strictly between 0 and
    // 1, so the sweep is neither empty nor a full turn.
    if (type == Image::Type::Simple || amount >= 1.0f) {
        quad(0, 0, 1, 1);
        return;
    }
    if (amount <= 0.0f)
        return;
    switch (method) {
        case Image::FillMethod::Horizontal:
            // Origin 1 fills from the far side, and any other value from the near one: at amount
            // 0.25 it covers u from 0.75 to 1 instead of 0 to 0.25.
            if (origin == 1)
                quad(1 - amount, 0, 1, 1);
            else
                quad(0, 0, amount, 1);
            return;
        case Image::FillMethod::Vertical:
            if (origin == 1)
                quad(0, 1 - amount, 1, 1);
            else
                quad(0, 0, 1, amount);
            return;
        case Image::FillMethod::Radial360:
            break;
    }
    // A fan around the centre from the origin's direction, clockwise (screen) or counter-clockwise.
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    auto boundary = [&](float angle) {
        const float cx = std::cos(angle), cy = std::sin(angle);
        // Stretches the ray until its longer component is 0.5, which puts the point on the
        // square's edge. At 45 degrees both components are about 0.707, so reach is about 0.707
        // and the point is the corner (1, 1).
        const float reach = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
        return emit(0.5f + cx * reach, 0.5f + cy * reach);
    };
    const uint32_t centre = emit(0.5f, 0.5f);
    uint32_t previous = boundary(start);
    // Corners sit at odd multiples of 45 degrees; step through those the sweep passes.
    const float step = kPi / 4;
    const float end = start + sweep;
    float at = start;
    // Bottom origin, clockwise, amount 0.25: start is -90 degrees and end -180. The first corner
    // is -135 (lower left); the next would be -225, past the end, so the loop stops and the last
    // triangle closes at -180, the middle of the left edge.
    while (true) {
        float next;
        if (sweep < 0) {
            // The small nudge moves off the current angle; without it an exact multiple of the
            // step would round to itself and the loop would not advance. Even multiples are edge
            // midpoints, which the fan does not need, so they are skipped.
            next = std::floor((at - 1e-5f) / step) * step;
            if (static_cast<int>(std::lround(next / step)) % 2 == 0)
                next -= step;
            // Equality also stops: a sweep that ends right on a corner gets that corner from the
            // closing triangle, not twice.
            if (next <= end)
                break;
        } else {
            next = std::ceil((at + 1e-5f) / step) * step;
            if (static_cast<int>(std::lround(next / step)) % 2 == 0)
                next += step;
            if (next >= end)
                break;
        }
        const uint32_t corner = boundary(next);
        // The order is swapped for clockwise sweeps so that triangles wind counter-clockwise
        // either way, as those of quad do.
        if (sweep < 0)
            mesh.AddTriangle(centre, corner, previous);
        else
            mesh.AddTriangle(centre, previous, corner);
        previous = corner;
        at = next;
    }
    const uint32_t last = boundary(end);
    if (sweep < 0)
        mesh.AddTriangle(centre, last, previous);
    else
        mesh.AddTriangle(centre, previous, last);
}

// The unit square less a 16-sided polygon inscribed in the circle of `radius` (of the half side) round
// its centre: a quad between the polygon and the square's edge for each pair of neighbouring rays.
// Every second ray meets a corner (45 degrees), so the quads cover the rest of the square exactly.
template <typename Emit>
void EmitFrame(float radius, Emit&& emit, VertexHelper& mesh) {
    constexpr int kSides = 16;
    uint32_t firstInner = 0, firstOuter = 0, previousInner = 0, previousOuter = 0;
    // The extra pass at k = 16 emits nothing and reuses the first pair of vertices, closing the
    // ring with 32 vertices and 32 triangles.
    for (int k = 0; k <= kSides; ++k) {
        uint32_t inner = firstInner, outer = firstOuter;
        if (k < kSides) {
            const float angle = 2 * kPi * static_cast<float>(k) / kSides;
            const float cx = std::cos(angle), cy = std::sin(angle);
            const float reach = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
            inner = emit(0.5f + cx * 0.5f * radius, 0.5f + cy * 0.5f * radius);
            outer = emit(0.5f + cx * reach, 0.5f + cy * reach);
        }
        if (k == 0) {
            firstInner = inner;
            firstOuter = outer;
        } else {
            mesh.AddTriangle(previousInner, previousOuter, outer);
            mesh.AddTriangle(previousInner, outer, inner);
        }
        previousInner = inner;
        previousOuter = outer;
    }
}

}  // namespace

void Image::SetClearInside(float radius) {
    // Clamping would let NaN through, so non-finite input becomes 0, which means no hole; infinity
    // gives 0 too, not 1.
    _clearInside = std::isfinite(radius) ? std::clamp(radius, 0.0f, 1.0f) : 0.0f;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::PopulateMesh(VertexHelper& mesh, const GraphicContext& context) {
    const Sprite* sprite = nullptr;
    // A texture of its own is drawn as a texture sprite would be.
    static const Sprite kTextured = [] {
        Sprite textured;
        textured.kind = Sprite::Kind::Texture;
        return textured;
    }();
    const bool ownTexture = !_texture.empty();
    if (ownTexture) {
        sprite = &kTextured;
    } else if (!_sprite.empty()) {
        sprite = context.sprites.Find(_sprite);
        if (sprite == nullptr) {
            if (!_reportedMissing)
                Log::Warning("no UI sprite named '" + _sprite + "' to draw");
            // Meshes are rebuilt every frame, so the flag keeps a missing name from logging each
            // time.
            _reportedMissing = true;
            return;
        }
    }
    const Engine::Color color = context.color;
    Rect r = context.rect;
    if (r.width <= 0 || r.height <= 0)
        return;

    if (sprite == nullptr || sprite->kind == Sprite::Kind::Shape) {
        if (sprite != nullptr && (sprite->square || _preserveAspect))
            r = Square(r);
        if (sprite != nullptr && sprite->inset > 0) {
            // The inset is a fraction of the whole size, split between both sides: 0.2 on a width
            // of 100 takes 10 from each and leaves 80.
            const float dx = r.width * sprite->inset * 0.5f, dy = r.height * sprite->inset * 0.5f;
            r = {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
        }
        const float fraction = sprite != nullptr ? sprite->cornerFraction : 0.0f;
        // A corner radius of zero or more on the image overrides the sprite's; a negative one
        // selects the sprite's fraction of the shorter side, measured after the inset.
        const float radius = _cornerRadius >= 0 ? _cornerRadius : fraction * std::min(r.width, r.height);
        const Vector2 centre = r.Center();
        const Vector2 half = r.Size() * 0.5f;
        EmitFilled(
            _type, _fillMethod, _fillOrigin, _fillClockwise, _fillAmount,
            [&](float u, float v) {
                // Centre and half size describe the full shape even when a fill emits only part of
                // it, so a partial fill cuts the shape instead of rounding the cut edge.
                return mesh.AddVertex(VertexHelper::ShapeVertex({r.x + r.width * u, r.y + r.height * v},
                                                                color, centre, half, radius));
            },
            mesh);
        return;
    }

    if (sprite->kind == Sprite::Kind::Glyph) {
        FontAtlas& atlas = context.fonts.Get(sprite->font);
        const FontAtlas::Glyph& glyph = atlas.GetGlyph(sprite->codepoint);
        if (glyph.atlasWidth <= 0 || glyph.atlasHeight <= 0)
            return;
        // The glyph's box holds its distance field with a margin; fit the ink inside the margin.
        const Vector2 box = glyph.boxMax - glyph.boxMin;
        const float perPixel = box.x / static_cast<float>(glyph.atlasWidth);
        const float margin = static_cast<float>(FontAtlas::kPadding) * perPixel;
        // The lower bound keeps the divisions below finite for a glyph that is all margin.
        const Vector2 ink{std::max(box.x - 2 * margin, 1e-6f), std::max(box.y - 2 * margin, 1e-6f)};
        const float scale = std::min(r.width / ink.x, r.height / ink.y);
        const Vector2 drawn = box * scale;
        const Vector2 centre = r.Center();
        // Larger than the fitted ink by the scaled margin, so the quad may reach beyond the
        // element's rectangle.
        const Rect quad{centre.x - drawn.x * 0.5f, centre.y - drawn.y * 0.5f, drawn.x, drawn.y};
        const float width = static_cast<float>(atlas.AtlasWidth());
        const float height = static_cast<float>(atlas.AtlasHeight());
        mesh.atlas = &atlas;
        EmitFilled(
            _type, _fillMethod, _fillOrigin, _fillClockwise, _fillAmount,
            [&](float u, float v) {
                const Vector2 uv{
                    (static_cast<float>(glyph.atlasX) + u * static_cast<float>(glyph.atlasWidth)) / width,
                    (static_cast<float>(glyph.atlasY) + (1 - v) * static_cast<float>(glyph.atlasHeight)) /
                        height};
                return mesh.AddVertex(VertexHelper::GlyphVertex(
                    {quad.x + quad.width * u, quad.y + quad.height * v}, uv, color));
            },
            mesh);
        return;
    }

    if (_preserveAspect)
        r = Square(r);
    mesh.texture = ownTexture ? &_texture : &sprite->texture;
    auto emit = [&](float u, float v) {
        return mesh.AddVertex(
            VertexHelper::TextureVertex({r.x + r.width * u, r.y + r.height * v}, {u, v}, color));
    };
    // The hole is cut only when the whole square shows; a partial fill ignores it. In a non-square
    // rectangle the hole stretches with it.
    if (_clearInside > 0 && (_type == Type::Simple || _fillAmount >= 1.0f))
        EmitFrame(_clearInside, emit, mesh);
    else
        EmitFilled(_type, _fillMethod, _fillOrigin, _fillClockwise, _fillAmount, emit, mesh);
}

}  // namespace Engine::UI
