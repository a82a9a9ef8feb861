#pragma once
// The mesh a UI graphic builds each frame, in its own local space (canvas units, the pivot at the
// origin), before the UI system maps it to screen pixels: vertices, triangles, and the one texture the
// graphic draws with (a font atlas for glyphs, a texture by name, or none for filled shapes). Mesh
// modifiers change it after the graphic has built it. Cleared and refilled every frame; its buffers
// keep their capacity, so a steady UI builds without allocating.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/ScreenGeometry.h"
#include "engine/render/SpriteVertex.h"

namespace Engine {
class FontAtlas;
class Material;
}  // namespace Engine

namespace Engine::UI {

class VertexHelper {
public:
    // A corner of a filled rounded rectangle of the given centre, half size and corner radius (local
    // units); the shape is cut out per pixel, so the quad may be larger than the shape.
    static SpriteVertex ShapeVertex(Vector2 position, Engine::Color color, Vector2 centre, Vector2 half,
                                    float radius) {
        const Vector2 offset = position - centre;
        return {{position.x, position.y, 0}, {radius, 0}, color, {offset.x, offset.y, half.x, half.y}};
    }
    static SpriteVertex GlyphVertex(Vector2 position, Vector2 uv, Engine::Color color) {
        return {{position.x, position.y, 0}, uv, color, {0, 0, ScreenGeometry::kGlyphMode, 0}};
    }
    static SpriteVertex TextureVertex(Vector2 position, Vector2 uv, Engine::Color color) {
        return {{position.x, position.y, 0}, uv, color, {0, 0, ScreenGeometry::kTextureMode, 0}};
    }
    // A vertex of a mesh drawn with its own material: `data` and `uv` go to that shader unchanged.
    static SpriteVertex MaterialVertex(Vector2 position, Vector2 uv, Engine::Color color, Vector2 data,
                                       float w = 0) {
        return {{position.x, position.y, 0}, uv, color, {data.x, data.y, ScreenGeometry::kMaterialMode, w}};
    }

    void Clear() {
        _vertices.clear();
        _indices.clear();
        atlas = nullptr;
        texture = nullptr;
        material.reset();
    }
    uint32_t AddVertex(const SpriteVertex& vertex) {
        _vertices.push_back(vertex);
        return static_cast<uint32_t>(_vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { _indices.insert(_indices.end(), {a, b, c}); }
    // Four corners in order around the quad.
    void AddQuad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d) {
        const uint32_t first = AddVertex(a);
        AddVertex(b);
        AddVertex(c);
        AddVertex(d);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first, first + 2, first + 3);
    }

    std::vector<SpriteVertex>& Vertices() { return _vertices; }
    const std::vector<SpriteVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    // What the graphic draws with; at most one of them. A material mesh holds only MaterialVertex
    // vertices and draws in a batch of its own.
    FontAtlas* atlas = nullptr;
    const std::string* texture = nullptr;
    std::shared_ptr<const Material> material;

private:
    std::vector<SpriteVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine::UI
