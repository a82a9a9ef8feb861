#pragma once
// One vertex array of SpriteVertex data rebuilt every frame: the renderer appends the geometry of all
// text, particles, trails and screen elements of the frame, uploads it once, then draws ranges of it.
// Indices are absolute (GLES 3.0 has no base vertex), so Append offsets them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/SpriteVertex.h"

namespace Engine {

class RenderState;

class GeometryStream {
public:
    // A run of indices to draw.
    struct Range {
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    explicit GeometryStream(RenderState& state);
    ~GeometryStream();
    GeometryStream(const GeometryStream&) = delete;
    GeometryStream& operator=(const GeometryStream&) = delete;

    void Clear();
    // Four corners (in order around the quad) as two triangles; returns their range.
    Range AppendQuad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
                     const SpriteVertex& d);
    std::size_t IndexCount() const { return _indices.size(); }
    std::size_t VertexCount() const { return _vertices.size(); }
    // Vertices with indices relative to the first of them.
    Range Append(const std::vector<SpriteVertex>& vertices, const std::vector<uint32_t>& indices);

    // Lays the index runs out again in the order given (every range appended since Clear(), each
    // once), updating the ranges, so items drawn one after the other sit next to each other and
    // neighbours that draw alike can go in one call.
    void Reorder(const std::vector<Range*>& ranges);

    // Sends what was appended since Clear() to the GPU.
    void Upload(RenderState& state);
    void Draw(RenderState& state, Range range) const;

private:
    std::vector<SpriteVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint32_t> _reordered;
    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
};

}  // namespace Engine
