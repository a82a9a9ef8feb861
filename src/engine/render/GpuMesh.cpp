/*
 * Copies a mesh into GL buffers once, at construction, and records the vertex layout in a vertex
 * array so that Draw needs only to bind that and issue one call. The mesh's data is not consulted
 * again, so later changes to it do not reach the GPU.
 */
#include "engine/render/GpuMesh.h"

#include <cstdint>

#include <GLES3/gl3.h>

#include "engine/render/GlError.h"
#include "engine/render/RenderState.h"

namespace Engine {

GpuMesh::GpuMesh(RenderState& state, const Mesh& mesh) : _indexCount(mesh.Indices().size()) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    state.BindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    // The vertex array must already be bound, because it is what remembers this binding for Draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Attributes are interleaved, so the stride is a whole vertex and offsetof gives each
    // attribute's start within it.
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // The vertex array keeps the index buffer binding; the array buffer binding is not part of it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GlError::Check("uploading a mesh");
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void GpuMesh::Draw(RenderState& state) const {
    state.BindVertexArray(_vertexArray);
    // The null pointer means offset 0 in the bound index buffer, so the whole mesh is drawn.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, nullptr);
}

}  // namespace Engine
