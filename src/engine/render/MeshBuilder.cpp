/*
 * Builds meshes from formulas: general shapes such as boxes, tubes, prisms and ellipsoids, and
 * game pieces put together from them with Append and a translation. The shapes lay out vertices
 * first and then join them through AddFacing, which picks the winding from the geometry, so corner
 * order in the callers does not decide which side is the front. Bad sizes and counts throw
 * std::invalid_argument. The pieces are laid out around the origin with -0.5 as their base height,
 * and a call shares no state with another.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Adds the triangle so that it faces along `outward`; a triangle without area is left out.
void AddFacing(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    const auto& vertices = mesh.Vertices();
    const Vector3 pa = vertices[a].position;
    // The length of the cross product is twice the triangle's area and its direction is the side
    // the triangle faces as listed. Edges of 0.001 at a right angle give 1e-6, well above the
    // limit below, while two corners at the same point give 0.
    const Vector3 cross = Vector3::Cross(vertices[b].position - pa, vertices[c].position - pa);
    if (cross.Length() < 1e-10f)
        return;
    // Swapping two corners turns the face around without touching the vertices.
    if (Vector3::Dot(cross, outward) < 0)
        mesh.AddTriangle(a, c, b);
    else
        mesh.AddTriangle(a, b, c);
}

// A triangle facing the way its vertex normals point.
void AddSmooth(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const auto& vertices = mesh.Vertices();
    // The sum needs no normalising, since AddFacing looks at just the sign of the dot product.
    AddFacing(mesh, a, b, c, vertices[a].normal + vertices[b].normal + vertices[c].normal);
}

// A flat four-sided face with its own vertices, facing along `outward`.
void AddFlatQuad(Mesh& mesh, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 outward) {
    // The first three corners must not lie on one line, or the face has no normal. The outward
    // argument needs to be right only to within a quarter turn, as it merely picks between the two
    // sides.
    Vector3 normal = Vector3::Cross(p1 - p0, p2 - p0).Normalized();
    if (Vector3::Dot(normal, outward) < 0)
        normal = -normal;
    const uint32_t a = mesh.AddVertex({p0, normal, {0, 0}});
    const uint32_t b = mesh.AddVertex({p1, normal, {1, 0}});
    const uint32_t c = mesh.AddVertex({p2, normal, {1, 1}});
    const uint32_t d = mesh.AddVertex({p3, normal, {0, 1}});
    AddFacing(mesh, a, b, c, normal);
    AddFacing(mesh, a, c, d, normal);
}

// Grid coordinates along one axis of a rounded box: the rounding at either end sampled at equal angle
// steps, the flat middle split evenly.
std::vector<float> AxisSamples(float half, float radius, int segments, int divisions) {
    std::vector<float> samples;
    // Where the flat middle ends and the rounding begins, measured from the centre.
    const float inner = half - radius;
    // Without rounding the whole length is split evenly: half 0.5 with 2 divisions gives -0.5, 0
    // and 0.5.
    if (radius <= 0 || segments <= 0) {
        for (int k = 0; k <= divisions; ++k)
            samples.push_back(-half + 2.0f * half * static_cast<float>(k) / static_cast<float>(divisions));
        return samples;
    }
    // The cosine falls from 1 to 0, so the samples run from -half to -inner. Half 0.5, radius 0.14
    // and 2 segments give -0.5, about -0.459 and -0.36.
    for (int k = 0; k <= segments; ++k)
        samples.push_back(
            -inner - radius * std::cos(static_cast<float>(k) * kPi * 0.5f / static_cast<float>(segments)));
    // Just the inner steps are added, as the roundings supply both ends of the middle. With 2
    // segments and 4 divisions the list has 3 + 3 + 3 = 9 samples.
    if (inner > 1e-5f) {
        for (int k = 1; k < divisions; ++k)
            samples.push_back(-inner + 2.0f * inner * static_cast<float>(k) / static_cast<float>(divisions));
    }
    // With no flat middle, -inner and +inner are the same point, so the first sample is skipped to
    // avoid a row of cells without area.
    for (int k = inner > 1e-5f ? 0 : 1; k <= segments; ++k)
        samples.push_back(
            inner + radius * std::sin(static_cast<float>(k) * kPi * 0.5f / static_cast<float>(segments)));
    return samples;
}

float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The sign may be a length as well: RoundedBox passes a grid coordinate to get a point on the
// axis.
Vector3 UnitAxis(int axis, float sign) {
    return {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
}

void RequirePositive(float value, const char* what) {
    // Written as a negated test so that NaN, for which the comparison is false, is refused too.
    if (!(value > 0) || !std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " must be a positive, finite number");
}

}  // namespace

// Lays a grid over the six faces of the sharp box and pulls the points near edges and corners in
// onto the rounding. The height divisions apply to grid axes along y, which gives the side faces
// extra rows for bending by height.
Mesh MeshBuilder::RoundedBox(Vector3 size, float radius, int cornerSegments, int heightDivisions) {
    RequirePositive(size.x, "a box's width");
    RequirePositive(size.y, "a box's height");
    RequirePositive(size.z, "a box's depth");
    if (heightDivisions < 1)
        throw std::invalid_argument("a box face needs at least one division");
    const Vector3 half = size * 0.5f;
    // The rounding cannot exceed the shortest half side: a box 0.3 high asked for 0.2 gets 0.15.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    if (radius <= 0)
        cornerSegments = 0;
    // The box shrunk by the radius; the rounded surface is what lies exactly one radius away from
    // it.
    const Vector3 inner = half - Vector3{radius, radius, radius};

    // Each face: its normal axis and sign, and the two axes its grid runs along. The texture
    // coordinates run left to right and bottom to top as seen from outside the face.
    struct Face {
        int normalAxis;
        float sign;
        int uAxis, vAxis;
        int texUAxis;
        float texUSign;
        int texVAxis;
        float texVSign;
    };
    // The first row reads: normal +x, grid along y and z, texture u along +z and texture v along
    // +y. In these rows the u axis crossed with the v axis gives the outward normal, so keep that
    // order when changing one.
    const Face faces[] = {
        {0, +1, 1, 2, 2, +1, 1, +1}, {0, -1, 2, 1, 2, -1, 1, +1}, {1, +1, 2, 0, 0, +1, 2, +1},
        {1, -1, 0, 2, 0, +1, 2, -1}, {2, +1, 0, 1, 0, -1, 1, +1}, {2, -1, 1, 0, 0, +1, 1, +1},
    };

    Mesh mesh;
    for (const Face& face : faces) {
        const std::vector<float> us = AxisSamples(Axis(half, face.uAxis), radius, cornerSegments,
                                                  face.uAxis == 1 ? heightDivisions : 1);
        const std::vector<float> vs = AxisSamples(Axis(half, face.vAxis), radius, cornerSegments,
                                                  face.vAxis == 1 ? heightDivisions : 1);
        const Vector3 faceNormal = UnitAxis(face.normalAxis, face.sign);
        // Faces do not share vertices, because their texture coordinates differ. Points on a
        // common edge still get the same position and normal when the box is rounded, so no seam
        // shows in the shading.
        const auto first = static_cast<uint32_t>(mesh.VertexCount());
        for (float v : vs) {
            for (float u : us) {
                const Vector3 flat = faceNormal * Axis(half, face.normalAxis) + UnitAxis(face.uAxis, u) +
                                     UnitAxis(face.vAxis, 1) * v;
                // Pull the grid point onto the rounded surface: the nearest point of the inner box,
                // pushed out by the radius towards the grid point.
                const Vector3 core{std::clamp(flat.x, -inner.x, inner.x),
                                   std::clamp(flat.y, -inner.y, inner.y),
                                   std::clamp(flat.z, -inner.z, inner.z)};
                const Vector3 offset = flat - core;
                Vector3 position = flat;
                Vector3 normal = faceNormal;
                // On the flat middle the offset is the face normal times the radius, so the point
                // stays put. On an edge with half 0.46 and radius 0.14 on both axes, the offset
                // (0.14, 0.14) has length 0.198, and the point moves from 0.46 to about 0.419 on
                // each.
                if (radius > 0 && offset.Length() > 1e-6f) {
                    normal = offset.Normalized();
                    position = core + normal * radius;
                }
                // Uses the point before it was pulled in, so the coordinates run from exactly
                // -half to half and map to 0 to 1 across the face.
                const Vector2 uv{
                    face.texUSign * Axis(flat, face.texUAxis) / Axis(size, face.texUAxis) + 0.5f,
                    face.texVSign * Axis(flat, face.texVAxis) / Axis(size, face.texVAxis) + 0.5f};
                mesh.AddVertex({position, normal, uv});
            }
        }
        const auto columns = static_cast<uint32_t>(us.size());
        for (uint32_t row = 0; row + 1 < vs.size(); ++row) {
            for (uint32_t column = 0; column + 1 < columns; ++column) {
                // The grid is stored row by row: with 9 columns, row 1 and column 2 give a = first
                // + 11, b = first + 12, c = first + 21 and d = first + 20.
                const uint32_t a = first + row * columns + column;
                const uint32_t b = a + 1;
                const uint32_t c = a + columns + 1;
                const uint32_t d = a + columns;
                AddSmooth(mesh, a, b, c);
                AddSmooth(mesh, a, c, d);
            }
        }
    }
    return mesh;
}

// The size's y is the depth along z. One division gives 4 vertices and 2 triangles, and n
// divisions give (n + 1) squared vertices.
Mesh MeshBuilder::Plane(Vector2 size, int divisions) {
    RequirePositive(size.x, "a plane's width");
    RequirePositive(size.y, "a plane's depth");
    if (divisions < 1)
        throw std::invalid_argument("a plane needs at least one division");
    Mesh mesh;
    const auto steps = static_cast<float>(divisions);
    for (int row = 0; row <= divisions; ++row) {
        for (int column = 0; column <= divisions; ++column) {
            const float u = static_cast<float>(column) / steps;
            const float v = static_cast<float>(row) / steps;
            mesh.AddVertex({{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vector3::Up(), {u, v}});
        }
    }
    const auto columns = static_cast<uint32_t>(divisions + 1);
    for (uint32_t row = 0; row < static_cast<uint32_t>(divisions); ++row) {
        for (uint32_t column = 0; column < static_cast<uint32_t>(divisions); ++column) {
            const uint32_t a = row * columns + column;
            AddSmooth(mesh, a, a + 1, a + columns + 1);
            AddSmooth(mesh, a, a + columns + 1, a + columns);
        }
    }
    return mesh;
}

Mesh MeshBuilder::Quad(Vector2 size) {
    RequirePositive(size.x, "a quad's width");
    RequirePositive(size.y, "a quad's height");
    Mesh mesh;
    const Vector3 normal{0, 0, -1};
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const uint32_t a = mesh.AddVertex({{-hx, -hy, 0}, normal, {0, 0}});
    const uint32_t b = mesh.AddVertex({{hx, -hy, 0}, normal, {1, 0}});
    const uint32_t c = mesh.AddVertex({{hx, hy, 0}, normal, {1, 1}});
    const uint32_t d = mesh.AddVertex({{-hx, hy, 0}, normal, {0, 1}});
    // Listed in this order the corners would face +z; AddSmooth turns them to match the normal
    // along -z.
    AddSmooth(mesh, a, b, c);
    AddSmooth(mesh, a, c, d);
    return mesh;
}

// Sweeps a circle along the path. The plane's normal serves as one fixed axis of the circle, which
// keeps the rings from twisting but means the path must lie in that plane and must not run along
// the normal.
Mesh MeshBuilder::Tube(std::span<const Vector3> path, Vector3 planeNormal, float radius, int sides,
                       bool closed, bool capEnds) {
    RequirePositive(radius, "a tube's radius");
    if (path.size() < 2 || sides < 3)
        throw std::invalid_argument("a tube needs two path points and three sides");
    const Vector3 binormal = planeNormal.Normalized();
    // A normalised vector has length 1, so a shorter one means the given normal had no direction.
    if (binormal.Length() < 0.5f)
        throw std::invalid_argument("a tube needs the normal of the plane its path lies in");
    const std::size_t count = path.size();
    Mesh mesh;
    std::vector<Vector3> tangents(count), sidesAxis(count);
    for (std::size_t k = 0; k < count; ++k) {
        // The direction at a point runs from its neighbour before to its neighbour after, which
        // averages the bend at a corner. A closed path wraps around for this; an open end uses its
        // own point and looks one way.
        const Vector3 previous = k > 0 ? path[k - 1] : closed ? path[count - 1] : path[k];
        const Vector3 next = k + 1 < count ? path[k + 1] : closed ? path[0] : path[k];
        tangents[k] = (next - previous).Normalized();
        sidesAxis[k] = Vector3::Cross(tangents[k], binormal).Normalized();
    }
    // Rings of vertices, one per path point, sides + 1 each so the texture can wrap.
    for (std::size_t k = 0; k < count; ++k) {
        // The last vertex of a ring repeats the first one's place with texture coordinate 1
        // instead of 0.
        for (int j = 0; j <= sides; ++j) {
            const float angle = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
            const Vector3 direction = sidesAxis[k] * std::cos(angle) + binormal * std::sin(angle);
            mesh.AddVertex({path[k] + direction * radius,
                            direction,
                            {static_cast<float>(k) / static_cast<float>(count - 1),
                             static_cast<float>(j) / static_cast<float>(sides)}});
        }
    }
    const auto ring = static_cast<uint32_t>(sides + 1);
    // A closed path has one more segment, joining the last ring to the first: 4 points make 3
    // segments open and 4 closed. The modulo below does the wrapping.
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t k = 0; k < segments; ++k) {
        const auto here = static_cast<uint32_t>(k) * ring;
        const auto there = static_cast<uint32_t>((k + 1) % count) * ring;
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
            AddSmooth(mesh, here + j, there + j, there + j + 1);
            AddSmooth(mesh, here + j, there + j + 1, here + j + 1);
        }
    }
    if (capEnds && !closed) {
        for (std::size_t end : {std::size_t{0}, count - 1}) {
            // The tangents point along the path, so the start cap needs the reverse to face
            // outwards.
            const Vector3 normal = end == 0 ? -tangents[0] : tangents[count - 1];
            const uint32_t centre = mesh.AddVertex({path[end], normal, {0.5f, 0.5f}});
            const auto rim = static_cast<uint32_t>(mesh.VertexCount());
            for (int j = 0; j < sides; ++j) {
                // The side vertex is copied under the cap's normal to give a sharp edge. Its
                // values are read into the new vertex before AddVertex may move the storage, so
                // the reference must not be used after that call.
                const MeshVertex& side =
                    mesh.Vertices()[static_cast<uint32_t>(end) * ring + static_cast<uint32_t>(j)];
                mesh.AddVertex(
                    {side.position, normal, {0.5f + side.normal.x * 0.5f, 0.5f + side.normal.z * 0.5f}});
            }
            // The rim holds no repeated vertex, so the last step wraps to the first: with 12
            // sides, 11 joins 0.
            for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j)
                AddFacing(mesh, centre, rim + j, rim + (j + 1) % static_cast<uint32_t>(sides), normal);
        }
    }
    return mesh;
}

// Makes a circular path in the xz plane and hands it to Tube, which also checks the minor radius
// and the number of sides. A full circle is closed, so capEnds has no effect on it.
Mesh MeshBuilder::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments,
                        float arcDegrees, bool capEnds) {
    RequirePositive(majorRadius, "a torus's radius");
    if (majorSegments < 3)
        throw std::invalid_argument("a torus needs three segments around");
    const bool full = arcDegrees >= 360.0f;
    const float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * kPi / 180.0f;
    std::vector<Vector3> path;
    // An arc needs a point at both ends, while on a full circle the last would fall on the first.
    // With 28 segments that is 29 points for an arc and 28 for the circle.
    const int points = full ? majorSegments : majorSegments + 1;
    for (int k = 0; k < points; ++k) {
        const float angle = arc * static_cast<float>(k) / static_cast<float>(majorSegments);
        path.push_back({majorRadius * std::cos(angle), 0, majorRadius * std::sin(angle)});
    }
    return Tube(path, Vector3::Up(), minorRadius, minorSegments, full, capEnds);
}

// The outline's x and y become x and z. It may wind either way, since the faces are turned by
// direction, but it should be convex: the caps are fans from the centre, and the sides take their
// outward direction from it.
Mesh MeshBuilder::Prism(std::span<const Vector2> outline, float bottom, float top) {
    if (outline.size() < 3)
        throw std::invalid_argument("a prism needs an outline of three points or more");
    if (!(top > bottom))
        throw std::invalid_argument("a prism's top must lie above its bottom");
    Vector2 centre;
    for (Vector2 point : outline)
        centre += point;
    centre = centre / static_cast<float>(outline.size());
    Mesh mesh;
    for (float height : {bottom, top}) {
        // Comparing floats for equality works here because height is a copy of bottom or top.
        const Vector3 normal{0, height == top ? 1.0f : -1.0f, 0};
        const uint32_t middle = mesh.AddVertex({{centre.x, height, centre.y}, normal, {0.5f, 0.5f}});
        const auto rim = static_cast<uint32_t>(mesh.VertexCount());
        // The shift by 0.5 maps an outline within a unit square around the origin to texture
        // coordinates 0 to 1.
        for (Vector2 point : outline)
            mesh.AddVertex({{point.x, height, point.y}, normal, {point.x + 0.5f, point.y + 0.5f}});
        const auto n = static_cast<uint32_t>(outline.size());
        for (uint32_t k = 0; k < n; ++k)
            AddFacing(mesh, middle, rim + k, rim + (k + 1) % n, normal);
    }
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const Vector2 p = outline[k];
        const Vector2 q = outline[(k + 1) % outline.size()];
        // Points from the centre to the middle of this edge, which tells AddFlatQuad the outer
        // side.
        const Vector2 middle = (p + q) * 0.5f - centre;
        AddFlatQuad(mesh, {p.x, bottom, p.y}, {q.x, bottom, q.y}, {q.x, top, q.y}, {p.x, top, p.y},
                    {middle.x, 0, middle.y});
    }
    return mesh;
}

Mesh MeshBuilder::Ellipsoid(Vector3 radii, int rings, int segments, float bumpiness, int bumpFrequency) {
    RequirePositive(radii.x, "an ellipsoid's radius");
    RequirePositive(radii.y, "an ellipsoid's radius");
    RequirePositive(radii.z, "an ellipsoid's radius");
    if (rings < 2 || segments < 3)
        throw std::invalid_argument("an ellipsoid needs two rings and three segments");
    const auto frequency = static_cast<float>(bumpFrequency);
    // Polar 0 is the top and pi the bottom. A bumpiness of 0.07 scales the radius between 0.93 and
    // 1.07. The frequency is a whole number so that the bumps meet again after a full turn and
    // vanish at the poles.
    auto surface = [&](float polar, float azimuth) {
        const float swell = 1.0f + bumpiness * std::sin(frequency * azimuth) * std::sin(frequency * polar);
        return Vector3{radii.x * std::sin(polar) * std::cos(azimuth), radii.y * std::cos(polar),
                       radii.z * std::sin(polar) * std::sin(azimuth)} *
               swell;
    };
    Mesh mesh;
    for (int i = 0; i <= rings; ++i) {
        const float polar = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float azimuth = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 position = surface(polar, azimuth);
            Vector3 normal;
            // At a pole the surface does not move with the azimuth, so the cross product below
            // would have no usable direction.
            if (i == 0 || i == rings) {
                normal = {0, i == 0 ? 1.0f : -1.0f, 0};
            } else {
                // The normal of the surface from its two tangents, turned outwards.
                constexpr float step = 1e-3f;
                const Vector3 alongPolar = surface(polar + step, azimuth) - surface(polar - step, azimuth);
                const Vector3 alongAzimuth = surface(polar, azimuth + step) - surface(polar, azimuth - step);
                normal = Vector3::Cross(alongPolar, alongAzimuth).Normalized();
                if (Vector3::Dot(normal, position) < 0)
                    normal = -normal;
            }
            mesh.AddVertex({position,
                            normal,
                            {static_cast<float>(j) / static_cast<float>(segments),
                             1.0f - static_cast<float>(i) / static_cast<float>(rings)}});
        }
    }
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // In the top row a and a + 1 both lie on the pole, so the second triangle has no area
            // and AddFacing leaves it out.
            const uint32_t a = i * columns + j;
            AddSmooth(mesh, a, a + columns, a + columns + 1);
            AddSmooth(mesh, a, a + columns + 1, a + 1);
        }
    }
    return mesh;
}

// At 0.92 wide, two blocks one unit apart leave a gap of 0.08. The four height divisions give the
// sides 9 rows of vertices to bend by.
Mesh MeshBuilder::Block() {
    // Two steps per rounding: on a software renderer the third costs a fifth of a frame and shows little.
    return RoundedBox({0.92f, 1.0f, 0.92f}, 0.14f, 2, 4);
}

// Fills more of the unit than Block, leaving 0.02 between neighbours, with a coarser rounding and
// 5 rows along the height.
Mesh MeshBuilder::Wall() {
    return RoundedBox({0.98f, 1.0f, 0.98f}, 0.07f, 1, 2);
}

Mesh MeshBuilder::Key() {
    Mesh mesh;
    const float height = -0.4f;
    mesh.Append(Torus(0.15f, 0.055f, 28, 10), Matrix4x4::Translate({-0.22f, height, 0}));
    // The shaft runs from x = -0.11 to 0.39, and the ring's tube covers -0.125 to -0.015 there, so
    // the shaft starts inside the ring and no gap shows.
    mesh.Append(RoundedBox({0.5f, 0.09f, 0.09f}, 0.03f, 2), Matrix4x4::Translate({0.14f, height, 0}));
    // The two teeth reach in to z = -0.02, inside the shaft's side at -0.045. Keep such an overlap
    // when moving them.
    mesh.Append(RoundedBox({0.07f, 0.08f, 0.14f}, 0.02f, 1), Matrix4x4::Translate({0.25f, height, -0.09f}));
    mesh.Append(RoundedBox({0.07f, 0.08f, 0.1f}, 0.02f, 1), Matrix4x4::Translate({0.34f, height, -0.07f}));
    return mesh;
}

Mesh MeshBuilder::Lock() {
    Mesh mesh;
    const Vector3 bodySize{0.72f, 0.56f, 0.44f};
    // The body stands on -0.5, so its top is at 0.06.
    const float bodyTop = -0.5f + bodySize.y;
    mesh.Append(RoundedBox(bodySize, 0.08f, 3, 2), Matrix4x4::Translate({0, -0.5f + bodySize.y * 0.5f, 0}));
    // The shackle: two legs rising out of the body joined by a half circle, in the xy plane.
    const float radius = 0.2f;
    const float archBase = bodyTop + 0.08f;
    // The legs start 0.06 below the body's top, which hides their ends inside it.
    std::vector<Vector3> path{{radius, bodyTop - 0.06f, 0}};
    constexpr int kArcSteps = 16;
    // Step 0 is the top of the right leg and step 16 the top of the left one, so the legs add just
    // their lower ends. The arch peaks at 0.14 + 0.2 = 0.34, plus the tube's radius.
    for (int k = 0; k <= kArcSteps; ++k) {
        const float angle = kPi * static_cast<float>(k) / kArcSteps;
        path.push_back({radius * std::cos(angle), archBase + radius * std::sin(angle), 0});
    }
    path.push_back({-radius, bodyTop - 0.06f, 0});
    mesh.Append(Tube(path, {0, 0, 1}, 0.055f, 12, false, true));
    return mesh;
}

Mesh MeshBuilder::Gate() {
    Mesh mesh;
    // With a tube radius of 0.06, a centre at -0.44 rests the ring on -0.5.
    mesh.Append(Torus(0.4f, 0.06f, 40, 12), Matrix4x4::Translate({0, -0.44f, 0}));
    return mesh;
}

// Traces a U in the xz plane, open towards -z: up the left leg, around the half circle and back
// down the right leg.
Mesh MeshBuilder::Magnet() {
    const float radius = 0.22f;
    const float bend = 0.02f;
    const float legEnd = -0.28f;
    const float height = -0.4f;
    std::vector<Vector3> path;
    constexpr int kLegSteps = 3;
    // Stops before the bend, which the arc's first point supplies: z is -0.28, -0.18 and -0.08,
    // then 0.02 from the arc.
    for (int k = 0; k < kLegSteps; ++k)
        path.push_back({-radius, height, legEnd + (bend - legEnd) * static_cast<float>(k) / kLegSteps});
    constexpr int kArcSteps = 18;
    for (int k = 0; k <= kArcSteps; ++k) {
        // Runs from pi down to 0, so the arc begins over the left leg and ends over the right one.
        const float angle = kPi * (1.0f - static_cast<float>(k) / kArcSteps);
        path.push_back({radius * std::cos(angle), height, bend + radius * std::sin(angle)});
    }
    // Counts down so that the path goes on from the arc to the leg's end; counting up would fold
    // it back on itself.
    for (int k = kLegSteps - 1; k >= 0; --k)
        path.push_back({radius, height, legEnd + (bend - legEnd) * static_cast<float>(k) / kLegSteps});
    return Tube(path, Vector3::Up(), 0.085f, 14, false, true);
}

Mesh MeshBuilder::MovingWall() {
    Mesh mesh;
    const float slabHeight = 0.42f;
    const float top = -0.5f + slabHeight;
    mesh.Append(RoundedBox({0.96f, slabHeight, 0.96f}, 0.06f, 2, 2),
                Matrix4x4::Translate({0, -0.5f + slabHeight * 0.5f, 0}));
    // Two chevrons on top, each made of two slanted bars meeting at a tip towards +z.
    for (float z : {-0.16f, 0.16f}) {
        for (float side : {-1.0f, 1.0f}) {
            // The bars of a pair share the edge at x = 0. Mirroring by side reverses the outline's
            // winding, which Prism accepts.
            const Vector2 arm[] = {
                {side * 0.3f, z - 0.08f}, {0, z + 0.14f}, {0, z + 0.03f}, {side * 0.3f, z - 0.19f}};
            mesh.Append(Prism(arm, top, top + 0.06f));
        }
    }
    return mesh;
}

Mesh MeshBuilder::StickyBoss() {
    Mesh mesh;
    // The poles lie at y = -0.48 and 0.2, as the bumps vanish there.
    mesh.Append(Ellipsoid({0.44f, 0.34f, 0.44f}, 20, 32, 0.07f, 5), Matrix4x4::Translate({0, -0.14f, 0}));
    return mesh;
}

Mesh MeshBuilder::Platform() {
    Mesh mesh;
    // A height of 0.3 centred on -0.65 puts the top at -0.5, where the other pieces have their
    // base.
    mesh.Append(Box({1, 0.3f, 1}), Matrix4x4::Translate({0, -0.65f, 0}));
    return mesh;
}

Mesh MeshBuilder::RoundedPlatform() {
    Mesh mesh;
    // Keeps Platform's size and place, so the two can be exchanged without moving what stands on
    // them.
    mesh.Append(RoundedBox({1, 0.3f, 1}, 0.05f, 3), Matrix4x4::Translate({0, -0.65f, 0}));
    return mesh;
}

Mesh MeshBuilder::Floor() {
    Mesh mesh;
    // Lies 0.002 above a platform's top at -0.5, so the two surfaces do not flicker through each
    // other in the depth test.
    mesh.Append(Plane({1, 1}), Matrix4x4::Translate({0, -0.498f, 0}));
    return mesh;
}

// Stays at height 0, unlike Floor, so the placement has to set its height.
Mesh MeshBuilder::GroundPlane() {
    return Plane({1, 1});
}

}  // namespace Engine
