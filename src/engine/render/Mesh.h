#pragma once
// A triangle mesh on the CPU: vertices with position, normal and texture coordinates, and a triangle
// list of indices. The procedural builders (MeshBuilder) make them, MeshLibrary keeps them by name and
// the renderer uploads each one once. Front faces wind so that cross(b - a, c - a) points along the
// outward normal.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"

namespace Engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh {
public:
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    std::size_t VertexCount() const { return _vertices.size(); }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    bool Empty() const { return _indices.empty(); }

    // Returns the new vertex's index.
    uint32_t AddVertex(const MeshVertex& vertex);
    // Indices into this mesh's vertices (std::out_of_range when one is not there yet).
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Copies another mesh in, its positions and normals mapped by transform (normals by the inverse
    // transpose, so scaled parts keep unit normals; a mirroring transform flips the winding back).
    void Append(const Mesh& other, const Matrix4x4& transform = Matrix4x4::Identity());

    // The axis-aligned box around every vertex; both corners are 0 for an empty mesh.
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

private:
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine
