#pragma once
// Geometry that another layer (the retained UI) builds for the screen each frame, and the interface
// the renderer draws it through. Vertices are screen pixels (origin bottom left, y up). Each batch is
// one run of indices drawn with one texture by CanvasShader; a vertex's `extra` says how it is shaded:
//   extra.z >= 0: a filled shape, as UiShader (extra.xy the offset from the shape's centre, extra.zw its
//                 half size, uv.x the corner radius; no texture is read)
//   extra.z == kGlyphMode: a glyph of the batch's font atlas (uv in the atlas, a distance field)
//   extra.z == kTextureMode: the batch's texture times the colour
//   extra.z == kMaterialMode: a batch with a material of its own, drawn by that material's shader (the
//                 maze's line); extra.xy and the uv are the shader's to read, untouched by the layer
// The layer keeps the buffers between frames, so building them again costs no allocation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/render/SpriteVertex.h"

namespace Engine {

class FontAtlas;
class Material;

struct ScreenBatch {
    FontAtlas* atlas = nullptr;                // glyph batches
    const std::string* texture = nullptr;      // texture batches: a TextureLibrary name
    std::shared_ptr<const Material> material;  // material batches: the shader and its properties
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool shapes = false;  // holds shapes (cut out per pixel) too
    // Drawn right after the scene's opaque objects, at the far plane: only where they left the
    // screen empty (and under the scene's see-through objects).
    bool behindScene = false;
};

struct ScreenGeometry {
    static constexpr float kGlyphMode = -1.0f;
    static constexpr float kTextureMode = -2.0f;
    static constexpr float kMaterialMode = -3.0f;

    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ScreenBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

class IScreenLayer {
public:
    virtual ~IScreenLayer() = default;
    // The geometry to draw this frame over everything else, for a screen of that many pixels.
    virtual const ScreenGeometry& ScreenGeometryFor(Vector2Int screenSize) = 0;
};

}  // namespace Engine
