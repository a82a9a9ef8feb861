#pragma once
// A Mesh uploaded to the GPU: a vertex array with its vertex and index buffers (position at location 0,
// normal at 1, texture coordinates at 2), freed with the object. The renderer makes one per mesh it
// draws and keeps it while the mesh lives.

#include <cstddef>

#include "engine/render/Mesh.h"

namespace Engine {

class RenderState;

class GpuMesh {
public:
    GpuMesh(RenderState& state, const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw(RenderState& state) const;
    std::size_t IndexCount() const { return _indexCount; }

private:
    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    std::size_t _indexCount = 0;
};

}  // namespace Engine
