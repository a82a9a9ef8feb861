/*
 * Checks generated meshes by their geometry and the library that hands them out by name. One
 * shared test of indices, normals and winding is applied to the library's shapes and to meshes
 * built or transformed directly, with size and outward direction checked on top. The library tests
 * follow a name through caching, chained aliases and later registration, where the order of calls
 * decides what a lookup finds.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

using Engine::Mesh;
using Engine::MeshBuilder;
using Engine::MeshLibrary;
using Engine::Vector3;

namespace {

// Indices in range and in whole triangles, unit normals, and every triangle with an area winding
// counter-clockwise about its vertices' normals (the renderer culls by that winding).
::testing::AssertionResult WellFormed(const Mesh& mesh) {
    if (mesh.VertexCount() < 3 || mesh.TriangleCount() < 1)
        return ::testing::AssertionFailure() << "no triangles";
    if (mesh.Indices().size() % 3 != 0)
        return ::testing::AssertionFailure() << "indices not in whole triangles";
    const auto& vertices = mesh.Vertices();
    for (uint32_t index : mesh.Indices()) {
        // This has to pass before the winding loop below, which uses the indices to read vertices
        // without checking them again.
        if (index >= vertices.size())
            return ::testing::AssertionFailure()
                   << "index " << index << " past " << vertices.size() << " vertices";
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float length = vertices[i].normal.Length();
        // Written as a tolerance because normalised floats seldom come out at exactly 1.
        if (std::fabs(length - 1.0f) > 1e-3f)
            return ::testing::AssertionFailure() << "normal " << i << " has length " << length;
    }
    for (std::size_t t = 0; t < mesh.Indices().size(); t += 3) {
        const auto& a = vertices[mesh.Indices()[t]];
        const auto& b = vertices[mesh.Indices()[t + 1]];
        const auto& c = vertices[mesh.Indices()[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area.
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        // A triangle collapsed to a line or point has no dependable direction, so its winding
        // can't be judged.
        if (face.Length() < 1e-9f)
            continue;
        // The three normals are summed because on a rounded surface they differ from the flat
        // face; the sum stands for their average direction. A result of exactly 0 fails too.
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0)
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " winds against its normals";
    }
    return ::testing::AssertionSuccess();
}

struct PieceCase {
    const char* name;
    bool fitsCell;  // x and z within the cell, standing on the board (y >= -0.5)
};

// Holds no state: each instance gets its mesh name and cell rule from GetParam().
class BuiltInMesh : public ::testing::TestWithParam<PieceCase> {};

}  // namespace

TEST_P(BuiltInMesh, IsWellFormedAndFitsItsCell) {
    MeshLibrary library;
    const auto mesh = library.Find(GetParam().name);
    // Fatal on purpose, since the mesh is dereferenced right after.
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(WellFormed(*mesh));
    if (GetParam().fitsCell) {
        const Vector3 low = mesh->BoundsMin();
        const Vector3 high = mesh->BoundsMax();
        // Lets a vertex computed to lie on the cell's edge miss it by a rounding error.
        constexpr float slack = 1e-4f;
        EXPECT_GE(low.x, -0.5f - slack);
        EXPECT_LE(high.x, 0.5f + slack);
        EXPECT_GE(low.z, -0.5f - slack);
        EXPECT_LE(high.z, 0.5f + slack);
        EXPECT_GE(low.y, -0.5f - slack);
        // The board is at y = -0.5, so a piece must reach more than 0.05 above it; a flat sheet on
        // the board would fail.
        EXPECT_GT(high.y, -0.45f) << "the piece should rise above the board";
    }
}

// The last argument names each instance after its mesh. GoogleTest requires such names to be
// unique and made of plain letters and digits, so a new entry needs a mesh name of that form.
INSTANTIATE_TEST_SUITE_P(Library, BuiltInMesh,
                         ::testing::Values(PieceCase{"roundedBox", true},
                                           PieceCase{"roundedBoxBevelled", true}, PieceCase{"key", true},
                                           PieceCase{"lock", true}, PieceCase{"gate", true},
                                           PieceCase{"magnet", true}, PieceCase{"movingWall", true},
                                           PieceCase{"stickyBoss", true}, PieceCase{"roundedPlatform", false},
                                           PieceCase{"platform", false}, PieceCase{"floor", false},
                                           PieceCase{"groundPlane", false}, PieceCase{"cube", false},
                                           PieceCase{"quad", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, RoundedBoxKeepsItsSizeAndPointsEveryNormalOutwards) {
    struct Case {
        Vector3 size;
        float radius;
        int segments;
    };
    // Sharp, rounded, and a radius past half the smallest side (clamped to a fully round edge).
    for (const Case& c :
         {Case{{1, 2, 3}, 0, 0}, Case{{0.9f, 1, 0.9f}, 0.15f, 4}, Case{{1, 0.4f, 1}, 5.0f, 3}}) {
        // In the third case the smallest side is 0.4, so the radius of 5.0 is cut to 0.2. Without
        // the cut the corners would pass the middle of the box and the size checks below would
        // fail.
        const Mesh mesh = MeshBuilder::RoundedBox(c.size, c.radius, c.segments, 3);
        EXPECT_TRUE(WellFormed(mesh));
        const Vector3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
        EXPECT_NEAR(high.x - low.x, c.size.x, 1e-4f);
        EXPECT_NEAR(high.y - low.y, c.size.y, 1e-4f);
        EXPECT_NEAR(high.z - low.z, c.size.z, 1e-4f);
        // The box is centred on the origin, so a vertex's position itself points outwards and a
        // positive dot product means that its normal does too.
        for (const auto& vertex : mesh.Vertices())
            ASSERT_GT(Vector3::Dot(vertex.normal, vertex.position), 0) << "a normal points into the box";
    }
    // The block's flat sides have rows along its height, so bones can bend it smoothly.
    std::set<int> levels;
    const Mesh block = MeshBuilder::Block();
    for (const auto& vertex : block.Vertices()) {
        // Picks the flat +x side alone; vertices on the rounded edges have normals that lean away
        // from x.
        if (vertex.normal.x > 0.999f)
            levels.insert(static_cast<int>(std::lround(vertex.position.y * 1000)));
    }
    // Five levels mean at least four strips between them that can take up a bend.
    EXPECT_GE(levels.size(), 5u);
}

TEST(MeshBuilder, AppendMapsPositionsAndNormalsAndKeepsMirroredPartsFacingOut) {
    const Mesh box = MeshBuilder::Box({1, 1, 1});
    Mesh moved;
    // A quarter turn leaves the unit cube's extent as it was, so the lowest x is the new centre
    // less half a side: 2 - 0.5 = 1.5.
    moved.Append(box, Engine::Matrix4x4::TRS({2, 0, 0}, Engine::Quaternion::Euler(0, 90, 0), {1, 1, 1}));
    EXPECT_EQ(moved.VertexCount(), box.VertexCount());
    EXPECT_NEAR(moved.BoundsMin().x, 1.5f, 1e-5f);
    EXPECT_TRUE(WellFormed(moved));

    Mesh mirrored;
    // One negative factor mirrors the box and reverses its triangles' winding. Append has to turn
    // the index order back, or the winding check would fail.
    mirrored.Append(box, Engine::Matrix4x4::Scale({-1, 2, 1}));
    EXPECT_TRUE(WellFormed(mirrored));
    EXPECT_NEAR(mirrored.BoundsMax().y, 1.0f, 1e-5f);
}

TEST(MeshBuilder, RejectsShapesThatCannotBeBuilt) {
    EXPECT_THROW(MeshBuilder::RoundedBox({0, 1, 1}, 0.1f, 2), std::invalid_argument);
    EXPECT_THROW(MeshBuilder::Plane({1, 1}, 0), std::invalid_argument);
    // A single point gives a tube no direction to run in.
    const Vector3 one[] = {{0, 0, 0}};
    EXPECT_THROW(MeshBuilder::Tube(one, {0, 1, 0}, 0.1f, 8, false, true), std::invalid_argument);
    // The path is usable this time, so the zero vector passed with it is what must be refused.
    const Vector3 two[] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_THROW(MeshBuilder::Tube(two, {0, 0, 0}, 0.1f, 8, false, true), std::invalid_argument);
    // Two points enclose no area to extrude.
    const Engine::Vector2 line[] = {{0, 0}, {1, 0}};
    EXPECT_THROW(MeshBuilder::Prism(line, 0, 1), std::invalid_argument);
    // The mesh is empty, so even index 0 refers to no vertex.
    EXPECT_THROW(Mesh().AddTriangle(0, 1, 2), std::out_of_range);
}

TEST(MeshLibrary, CachesMeshesAndResolvesAliasesAndRegistrations) {
    MeshLibrary library;
    const auto first = library.Find("roundedBox");
    EXPECT_EQ(library.Find("roundedBox"), first) << "built once, then shared";
    EXPECT_EQ(library.Find("noSuchMesh"), nullptr);
    EXPECT_FALSE(library.Contains("noSuchMesh"));

    library.Alias("Block", "roundedBox");
    // An alias may point to another alias: Piece leads to Block, which leads to roundedBox.
    library.Alias("Piece", "Block");
    EXPECT_EQ(library.Find("Piece"), first);
    // Accepting this would close a circle, roundedBox to Piece to Block and back, and a lookup
    // would have no end.
    EXPECT_THROW(library.Alias("roundedBox", "Piece"), std::invalid_argument);
    EXPECT_THROW(library.Alias("Loop", "Loop"), std::invalid_argument);

    // An alias to a name registered later resolves once it exists.
    library.Alias("Later", "custom");
    EXPECT_EQ(library.Find("Later"), nullptr);
    // The alias was made before its target existed, so the name has to be followed at lookup and
    // not fixed when Alias is called.
    library.Register("custom", MeshBuilder::Quad({2, 2}));
    ASSERT_NE(library.Find("Later"), nullptr);
    EXPECT_EQ(library.Find("Later")->VertexCount(), 4u);

    // Registering over an alias replaces it.
    library.Register("Block", MeshBuilder::Box({1, 1, 1}));
    EXPECT_NE(library.Find("Block"), first);
    const auto names = library.Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The listing includes aliases as well as the names of meshes.
    EXPECT_NE(std::find(names.begin(), names.end(), "Later"), names.end());
}
