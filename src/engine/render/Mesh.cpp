/*
 * Grows a triangle mesh by appending to a vertex list and an index list. Vertices go in first,
 * since AddTriangle refuses indices that do not exist yet, and Append merges a finished mesh by
 * shifting its indices past the vertices already here.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

uint32_t Mesh::AddVertex(const MeshVertex& vertex) {
    _vertices.push_back(vertex);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

// The check comes before the insert, so a refused triangle leaves the index list as it was.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const std::size_t count = _vertices.size();
    if (a >= count || b >= count || c >= count)
        throw std::out_of_range("a triangle refers to a vertex the mesh does not have");
    _indices.insert(_indices.end(), {a, b, c});
}

// The corners must run around the edge in order, because the quad is split along a-c.
void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// The other mesh must not be this one, as the index loop reads its size while this list grows.
void Mesh::Append(const Mesh& other, const Matrix4x4& transform) {
    const Matrix4x4 normalMatrix = transform.Inverse().Transposed();
    const bool mirrored = transform.Determinant() < 0;
    // Taken before the copy: with 10 vertices already here, the other mesh's index 3 becomes 13.
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.reserve(_vertices.size() + other._vertices.size());
    for (const MeshVertex& vertex : other._vertices) {
        _vertices.push_back({transform.MultiplyPoint3x4(vertex.position),
                             normalMatrix.MultiplyVector(vertex.normal).Normalized(), vertex.uv});
    }
    _indices.reserve(_indices.size() + other._indices.size());
    for (std::size_t i = 0; i + 2 < other._indices.size(); i += 3) {
        const uint32_t a = base + other._indices[i];
        const uint32_t b = base + other._indices[i + 1];
        const uint32_t c = base + other._indices[i + 2];
        if (mirrored)
            _indices.insert(_indices.end(), {a, c, b});
        else
            _indices.insert(_indices.end(), {a, b, c});
    }
}

Vector3 Mesh::BoundsMin() const {
    if (_vertices.empty())
        return {};
    // Starting from a real vertex rather than 0 keeps the origin out of the box when the mesh lies
    // away from it.
    Vector3 low = _vertices.front().position;
    for (const MeshVertex& vertex : _vertices)
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
               std::min(low.z, vertex.position.z)};
    return low;
}

Vector3 Mesh::BoundsMax() const {
    if (_vertices.empty())
        return {};
    Vector3 high = _vertices.front().position;
    for (const MeshVertex& vertex : _vertices)
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                std::max(high.z, vertex.position.z)};
    return high;
}

}  // namespace Engine
