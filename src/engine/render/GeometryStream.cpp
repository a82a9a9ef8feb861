/*
 * Gathers quads and indexed meshes in two CPU vectors and hands them to GL as one vertex buffer
 * and one index buffer. Each append returns a Range of indices, which Draw turns into an offset
 * into the index buffer. A frame runs Clear, the appends, Reorder if wanted, Upload, then Draw.
 * Reorder has to come before Upload because it changes only the CPU copy, and ranges stop being
 * meaningful at the next Clear.
 */
#include "engine/render/GeometryStream.h"

#include <GLES3/gl3.h>

#include "engine/render/GlError.h"
#include "engine/render/RenderState.h"

namespace Engine {

GeometryStream::GeometryStream(RenderState& state) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    state.BindVertexArray(_vertexArray);
    // Each glVertexAttribPointer call below records the buffer bound here, so this must come
    // first. Upload refills the same buffer object, which keeps these attributes valid from frame
    // to frame.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, extra)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GlError::Check("creating the geometry stream");
}

GeometryStream::~GeometryStream() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void GeometryStream::Clear() {
    _vertices.clear();
    _indices.clear();
}

GeometryStream::Range GeometryStream::AppendQuad(const SpriteVertex& a, const SpriteVertex& b,
                                                 const SpriteVertex& c, const SpriteVertex& d) {
    // Read before the insert, so it is the index of corner a. With one quad already stored, the
    // next gets vertices 4 to 7, indices 4, 5, 6, 4, 6, 7 and the range {6, 6}.
    const auto base = static_cast<uint32_t>(_vertices.size());
    const Range range{_indices.size(), 6};
    _vertices.insert(_vertices.end(), {a, b, c, d});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return range;
}

GeometryStream::Range GeometryStream::Append(const std::vector<SpriteVertex>& vertices,
                                             const std::vector<uint32_t>& indices) {
    // Must be taken before the vertices go in: with eight stored, relative indices 0, 1, 2 become
    // 8, 9, 10.
    const auto base = static_cast<uint32_t>(_vertices.size());
    const Range range{_indices.size(), indices.size()};
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t index : indices)
        _indices.push_back(base + index);
    return range;
}

void GeometryStream::Reorder(const std::vector<Range*>& ranges) {
    // Runs are copied to a second vector, since moving them in place could overwrite one not yet
    // read. Vertices stay where they are because the indices are absolute. Given {6, 3} and then
    // {0, 6}, the ranges become {0, 3} and {3, 6}; a run left out of the list is dropped.
    _reordered.clear();
    _reordered.reserve(_indices.size());
    for (Range* range : ranges) {
        const std::size_t first = _reordered.size();
        _reordered.insert(
            _reordered.end(), _indices.begin() + static_cast<std::ptrdiff_t>(range->firstIndex),
            _indices.begin() + static_cast<std::ptrdiff_t>(range->firstIndex + range->indexCount));
        range->firstIndex = first;
    }
    // Swapping keeps both allocations for later frames.
    _indices.swap(_reordered);
}

void GeometryStream::Upload(RenderState& state) {
    // The vertex array holds the index buffer binding, so binding it selects that buffer too.
    state.BindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(SpriteVertex)),
                 _vertices.empty() ? nullptr : _vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)),
                 _indices.empty() ? nullptr : _indices.data(), GL_STREAM_DRAW);
    GlError::Check("uploading the frame's geometry");
}

void GeometryStream::Draw(RenderState& state, Range range) const {
    if (range.indexCount == 0)
        return;
    state.BindVertexArray(_vertexArray);
    // With an index buffer bound, the last argument is a byte offset, not a pointer: firstIndex 6
    // gives 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.firstIndex * sizeof(uint32_t)));
}

}  // namespace Engine
