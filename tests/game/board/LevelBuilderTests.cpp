// The level builder: cell positions, camera framing, placing every kind, respawn for a restart, spawning
// during play, themes and a description that lies off the board.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/core/board/Block.h"
#include "game/core/board/Wall.h"
#include "game/core/map/LevelObject.h"

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using Engine::Vector2Int;
using Engine::Vector3;

// Compares each axis within 1e-4, since the positions come from float arithmetic. A failure is
// reported at these lines and not at the caller, so the text passed in has to say which value was
// checked.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// With four cells a side the first centre lies at -(4 - 1) / 2 = -1.5, so cell (1, 2) is at x = 1
// - 1.5 = -0.5 and z = 2 - 1.5 = 0.5. A stage text lists its top row first: the 1 in the last row
// stands on cell (0, 0) and the 2 in the first row on (3, 3).
TEST(LevelBuilder, CellsAreOneUnitApartAroundTheOrigin) {
    BoardHarness board;
    const CoreMechanic::Map::BuiltLevel level = board.Play(". . . 2 / . . . . / . . . . / 1 . . .");
    EXPECT_EQ(level.Grid.Size(), Vector2Int(4, 4));
    ExpectNear(level.Grid.At(0, 0).Position, {-1.5f, 0, -1.5f}, "cell (0, 0)");
    ExpectNear(level.Grid.At(3, 3).Position, {1.5f, 0, 1.5f}, "cell (3, 3)");
    ExpectNear(level.Grid.At(1, 2).Position, {-0.5f, 0, 0.5f}, "cell (1, 2)");
    for (const auto& block : *level.Blocks) {
        EXPECT_EQ(block->Transform().Parent(), &board.builder->LevelHolder());
        ExpectNear(block->Transform().Position(), level.Grid.At(block->PositionInGrid).Position,
                   Describe(*block));
    }
    // The level transform is scaled to the number of cells, so one unit of its local size spans
    // the whole board.
    EXPECT_EQ(board.builder->LevelTransform().LocalScale().x, 4.0f);
    EXPECT_EQ(board.builder->LevelTransform().LocalScale().z, 4.0f);
}

TEST(LevelBuilder, BuildsWhereThePlatformStandsWithLocalHeightZero) {
    BoardHarness board;
    // The holder is moved before the stage is played, so the build itself has to cope with a
    // platform that is not at the origin. Cell positions stay relative to the holder: the block's
    // cell is at x = -0.5 and its world position is (9.5, 2, 0).
    board.builder->LevelHolder().SetPosition({10, 2, 0});
    const CoreMechanic::Map::BuiltLevel level = board.Play("1 #");
    for (const auto& entity : *level.Entities) {
        const Vector3 cell = level.Grid.At(entity->PositionInGrid).Position;
        ExpectNear(entity->Transform().LocalPosition(), cell, Describe(*entity));
        ExpectNear(entity->Transform().Position(), cell + Vector3(10, 2, 0), Describe(*entity));
    }
}

// A worked case for the 3x5 board: the distance is 5 / tan(27 degrees) = 9.813, which the tilt of
// 10 degrees splits into a height of 9.813 x cos = 9.664 and a setback of 9.813 x sin = 1.704.
struct CameraCase {
    Vector2Int size;
    Vector3 position;  // where the camera ends up with framing 0.7 (horizontal) and 0.45 (vertical)
};

void PrintTo(const CameraCase& c, std::ostream* out) {
    *out << c.size.x << "x" << c.size.y;
}

class CameraFraming : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraFraming, LooksDownAtTheBoardFromTheFramingDistance) {
    const CameraCase& c = GetParam();
    BoardHarness board;
    board.levelsConfig.SetFraming(0.7f, 0.45f);
    // An empty grid is enough, because the framing follows from the board's size and not from its
    // pieces.
    board.Play(LevelGrid(c.size, {}));

    const Engine::Transform& camera = board.camera->Transform();
    ExpectNear(camera.Position(), c.position, "position");
    // Straight at the board's centre.
    ExpectNear(camera.Forward(), (Vector3::Zero() - camera.Position()).Normalized(), "forward");
}

// The long side (5 cells) over the tangent of the framing angle, 0.45 x 60 degrees for a portrait board
// and 0.7 x 32.20423 otherwise, tilted back by 10 degrees about the board's x axis.
INSTANTIATE_TEST_SUITE_P(Board, CameraFraming,
                         testing::Values(CameraCase{{3, 5}, {0, 9.66397f, -1.70402f}},
                                         CameraCase{{5, 5}, {0, 11.86252f, -2.09168f}},
                                         CameraCase{{5, 3}, {0, 11.86252f, -2.09168f}}));

// The farthest a corner of the platform's rim reaches from the screen's centre, as a share of half the
// screen's width.
float WidestRimShare(const Engine::Camera& camera, Vector2Int size) {
    // The corners measured are those of the slab, not of the outer cells, so the rim is added to
    // each half: a board 5 cells wide reaches 2.5 plus the rim.
    const float halfWidth = static_cast<float>(size.x) * 0.5f + CoreMechanic::Map::LevelObject::kRim;
    const float halfDepth = static_cast<float>(size.y) * 0.5f + CoreMechanic::Map::LevelObject::kRim;
    // Viewport x runs from 0 to 1 with the centre at 0.5, so the distance from 0.5 is doubled to
    // give 0 at the centre and 1 at the screen's side. A corner at x = 0.9 gives 0.8, and a result
    // above 1 means that a corner is cut off. Height is left out, since a narrow screen loses the
    // sides first.
    float widest = 0;
    for (const float x : {-halfWidth, halfWidth})
        for (const float z : {-halfDepth, halfDepth})
            widest = std::max(widest, std::abs(camera.WorldToViewportPoint({x, 0, z}).x - 0.5f) * 2.0f);
    return widest;
}

// Every board size the shipped levels use, on the phone shapes the game is made for and on a tall
// narrow window.
TEST(LevelBuilder, NarrowScreensBackTheCameraOffAlongItsLineOfSightUntilTheBoardFits) {
    const Vector2Int sizes[] = {{3, 3}, {3, 4}, {3, 5}, {4, 3}, {4, 4}, {4, 5},
                                {5, 4}, {5, 5}, {5, 6}, {6, 5}, {6, 6}};
    for (const Vector2Int size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // Played at the harness's own aspect, this board supplies the reference position that the
        // other cameras of this size are compared with.
        BoardHarness square;
        square.Play(LevelGrid(size, {}));
        const Vector3 authored = square.camera->Transform().Position();

        // Width over height, about 0.56, 0.46 and 0.46. On these shapes the camera must stay at
        // the reference position. The aspect is set before the stage is played, so each shape gets
        // a fresh harness.
        for (const float phone : {720.0f / 1280.0f, 1080.0f / 2340.0f, 1170.0f / 2532.0f}) {
            BoardHarness board;
            board.camera->SetAspect(phone);
            board.Play(LevelGrid(size, {}));
            ExpectNear(board.camera->Transform().Position(), authored, "phone framing");
        }

        BoardHarness narrow;
        // An aspect of 0.3 is narrower than the phone shapes above and forces the camera to back
        // off.
        narrow.camera->SetAspect(420.0f / 1400.0f);
        narrow.Play(LevelGrid(size, {}));
        const Engine::Transform& camera = narrow.camera->Transform();
        // The bound is below 1, so the rim must not merely fit but keep a small gap to the
        // screen's side.
        EXPECT_LT(WidestRimShare(*narrow.camera, size), 0.985f);
        EXPECT_GT(camera.Position().Length(), authored.Length());
        // The board's centre is the origin, so two positions on one line of sight have the same
        // normalized vector and differ only in length, which the previous check covers.
        ExpectNear(camera.Position().Normalized(), authored.Normalized(), "same line of sight");
        ExpectNear(camera.Forward(), (Vector3::Zero() - camera.Position()).Normalized(), "forward");
    }
}

TEST(LevelBuilder, AResizedScreenIsFramedAgainAndBackAgain) {
    BoardHarness board;
    board.camera->SetAspect(720.0f / 1280.0f);
    board.Play(". . . . . / . . . . . / . . . . . / . . . . . / . . . . .");
    const Vector3 authored = board.camera->Transform().Position();
    // A call with an unchanged screen must leave the camera where it is; a correction applied on
    // top of the last one would drift with repeated calls.
    board.builder->KeepBoardInView();
    ExpectNear(board.camera->Transform().Position(), authored, "unchanged screen");

    board.camera->SetAspect(0.3f);
    // The stage is not played again here: this call alone has to react to the new aspect.
    board.builder->KeepBoardInView();
    EXPECT_LT(WidestRimShare(*board.camera, {5, 5}), 0.985f);
    // The factor of 1.3 shows that the camera really backed off, and not just by a rounding
    // difference.
    EXPECT_GT(board.camera->Transform().Position().Length(), authored.Length() * 1.3f);

    board.camera->SetAspect(720.0f / 1280.0f);
    // The wider screen must bring the camera all the way back, so the distance has to be worked
    // out from the framing each time and not from where the camera stands now.
    board.builder->KeepBoardInView();
    ExpectNear(board.camera->Transform().Position(), authored, "back to the phone's shape");
}

// Pieces on the outer cells stand inside the board: the slab reaches a fixed rim beyond the cells
// whatever the board's size, while the floor covers the cells exactly (its texture tiles per cell).
TEST(LevelBuilder, SlabReachesTheSameRimBeyondTheCellsOfEveryBoard) {
    BoardHarness board;
    const CoreMechanic::Map::LevelObject& platform = *board.levelObject;
    const float rim = CoreMechanic::Map::LevelObject::kRim;
    // A tall 3x5 board and then a wide 6x3 one, played on the same harness, so the second also
    // shows that the sizes of the first do not linger.
    for (const char* stage :
         {"1 . 1 / . . . / . . . / . . . / . . .", "1 . . . . 1 / . . . . . . / . . . . . ."}) {
        board.Play(stage);
        board.RunFrames(1);
        const Vector2Int size = board.builder->LevelSize();
        const Vector3 slab = platform.PlatformRenderer().Transform().LocalScale();
        const Vector3 cells = platform.PlatformTransform().LocalScale();
        // The slab's scale multiplies that of the platform, which equals the cell count, so the
        // product is its real width. For 3 cells the slab's factor must be 1 + 2 x rim / 3, for 6
        // cells 1 + rim / 3: a constant factor would let the rim grow with the board.
        EXPECT_NEAR(cells.x * slab.x, static_cast<float>(size.x) + 2 * rim, 1e-4f) << stage;
        EXPECT_NEAR(cells.z * slab.z, static_cast<float>(size.y) + 2 * rim, 1e-4f) << stage;
        const Vector3 floor = platform.FloorTransform().LocalScale();
        // Compared exactly, unlike the slab: the floor has no rim to add, so its factor must bring
        // back the whole number of cells.
        EXPECT_EQ(cells.x * floor.x, static_cast<float>(size.x)) << stage;
        EXPECT_EQ(cells.z * floor.z, static_cast<float>(size.y)) << stage;
    }
}

TEST(LevelBuilder, MergeTargetBossStandsOnNoCellAndNotOnThePlatform) {
    BoardHarness board;
    const CoreMechanic::Map::BuiltLevel level =
        board.Play(LevelGrid({3, 3}, {{EntityTypes::Block, {0, 0}, 1},
                                      {EntityTypes::BossMergeTarget, {1, 1}, 6},
                                      {EntityTypes::BossPaint, {2, 2}, 0}}));
    ASSERT_EQ(level.Entities->size(), 3u);
    // The live list follows the order of the descriptions, so index 0 is the block and the two
    // bosses come after it.
    for (size_t i = 1; i < 3; ++i) {
        const auto& boss = level.Entities->at(i);
        // (-1, -1) stands for no cell. The cells given in the descriptions, (1, 1) and (2, 2), are
        // ignored for these two kinds.
        EXPECT_EQ(boss->PositionInGrid, Vector2Int(-1, -1)) << Describe(*boss);
        EXPECT_NE(boss->Transform().Parent(), &board.builder->LevelHolder()) << Describe(*boss);
    }
    EXPECT_EQ(board.Board(), ". . . / . . . / 1 . .");
}

TEST(LevelBuilder, RespawnKeepsTheWallsAndListsThemLast) {
    BoardHarness board;
    const LevelGrid stage = BoardHarness::Stage("# 1 1 / . # M");
    const CoreMechanic::Map::BuiltLevel level = board.Play(stage);
    // A copy of the list, so the wall pointers from before the respawn can be compared with those
    // after it.
    const std::vector<std::shared_ptr<CoreMechanic::Entities::Wall>> walls = board.builder->Walls();
    // The two ones merge at (1, 1), so the respawn has a changed board to put back and cannot pass
    // by doing nothing.
    board.Swipe(Vector2Int::Left());
    ASSERT_EQ(board.Board(), "# 2 . / . # M");

    const CoreMechanic::Map::BuiltLevel respawned = board.builder->RespawnEntities(stage, level);
    // This compares the pointers to the lists, not their contents. Whoever holds the first
    // BuiltLevel therefore sees the respawned pieces too.
    EXPECT_EQ(respawned.Entities, level.Entities) << "the same live list";
    std::vector<std::string> order;
    for (const auto& entity : *respawned.Entities)
        order.push_back(Describe(*entity));
    // The other pieces come first in the stage's order, top row first, and the kept walls follow.
    // Code that relies on list positions must expect a different order than after the first build,
    // where the wall at (0, 1) was described first.
    EXPECT_EQ(order, (std::vector<std::string>{"Block 1 (1, 1)", "Block 1 (2, 1)", "Magnet (2, 0)",
                                               "Wall (0, 1)", "Wall (1, 0)"}));
    // The same wall objects as before, not equal replacements.
    EXPECT_EQ(respawned.Entities->at(3), walls[0]);
    EXPECT_EQ(respawned.Entities->at(4), walls[1]);
    EXPECT_EQ(respawned.Blocks->size(), 2u);
}

// A used-up magnet leaves the board's lists at once but keeps its object for its burst; a respawn or
// the next stage must not leave it in the scene for good (an endless run would keep every one).
TEST(LevelBuilder, UsedUpMagnetsGoWhenTheBoardIsRespawnedOrCleared) {
    for (const bool respawn : {true, false}) {
        SCOPED_TRACE(respawn ? "respawn" : "next stage");
        BoardHarness board;
        const LevelGrid stage = BoardHarness::Stage("1 M . 1");
        const CoreMechanic::Map::BuiltLevel level = board.Play(stage);
        // The magnet is described second. Holding it here lets the test ask about its object after
        // the board has dropped it from its lists.
        const std::shared_ptr<CoreMechanic::Entities::Entity> magnet = level.Entities->at(1);
        ASSERT_EQ(magnet->Type(), EntityTypes::Magnet);
        // The left block crosses the magnet on cell 1, slides on through cell 2 and merges with
        // the block on cell 3.
        board.Swipe(Vector2Int::Right());
        ASSERT_EQ(board.Board(), ". . . 2") << "the magnet is used up, the blocks merge";
        EXPECT_FALSE(magnet->Owner().IsDestroyed()) << "its burst plays on after the kill";
        if (respawn)
            board.builder->RespawnEntities(stage, level);
        else
            board.builder->Build(BoardHarness::Stage("1 . 1"));
        // No frame runs between the call and this check, so the clean-up has to happen within the
        // respawn or the build itself.
        EXPECT_TRUE(magnet->Owner().IsDestroyed());
    }
}

TEST(LevelBuilder, SpawnedPiecesJoinTheListsOfTheBuiltLevel) {
    BoardHarness board;
    const CoreMechanic::Map::BuiltLevel level = board.Play("1 . . .");
    // The level was built before the spawn, so the checks on its lists below only hold if it
    // shares them with the builder.
    auto block = board.builder->SpawnBlock({3, 0}, 5);
    auto wall = board.builder->SpawnWall({1, 0});
    ASSERT_NE(block, nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(level.Blocks->back(), block);
    EXPECT_EQ(level.Entities->size(), 3u);
    EXPECT_EQ(board.Board(), "1 # . 5");
    EXPECT_EQ(block->Transform().LocalScale(), Vector3::Zero()) << "a spawned block pops in";
    // The pop-in runs over time, so the full scale is checked only after a second has been played.
    board.RunSeconds(1.0f);
    EXPECT_NEAR(block->Transform().LocalScale().x, 1.0f, 1e-5f);
    // The engine plays on the same lists.
    board.Swipe(Vector2Int::Left());
    // The 5 moves from cell 3 to cell 2 and is held by the spawned wall on cell 1, so both new
    // pieces take part in the swipe.
    EXPECT_EQ(board.Board(), "1 # 5 .");
    // The board is 4 cells wide, so x ends at 3 and 4 is the first column outside. The caller gets
    // null and must check for it.
    EXPECT_EQ(board.builder->SpawnBlock({4, 0}, 1), nullptr) << "no cell there";
}

TEST(LevelBuilder, DescriptionOffTheBoardIsSkippedWithALogLine) {
    BoardHarness board;
    std::vector<std::string> messages;
    // The sink is shared by the whole process and refers to a local vector, so the previous one is
    // kept to be put back before that vector goes away.
    Engine::Log::Sink previous = Engine::Log::SetSink(
        [&](Engine::LogLevel, std::string_view message) { messages.emplace_back(message); });
    const bool enabled = Engine::Log::Enabled();
    // Logging may be switched off when the test starts, and then no line would reach the sink.
    Engine::Log::SetEnabled(true);
    const CoreMechanic::Map::BuiltLevel level =
        board.Play(LevelGrid({2, 2}, {{EntityTypes::Block, {-1, 0}, 1},
                                      {EntityTypes::Wall, {0, -3}, 0},
                                      {EntityTypes::Block, {2, 1}, 1},
                                      {EntityTypes::Block, {1, 1}, 4}}));
    // Both settings are put back before the checks, because a failed ASSERT leaves the test at
    // once and would skip a restore further down.
    Engine::Log::SetEnabled(enabled);
    Engine::Log::SetSink(previous);

    EXPECT_EQ(board.Board(), ". 4 / . .");
    EXPECT_EQ(level.Blocks->size(), 1u);
    // One line per rejected description: a negative column, a negative row, and column 2 on a
    // board whose last column is 1. The count is asserted because the lines are then read by
    // index.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("Block at (-1, 0) lies outside the 2x2 board"), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("Wall at (0, -3)"), std::string::npos) << messages[1];
    // A piece that was taken and handed back would be waiting now, so an empty count shows that
    // the position is checked first.
    EXPECT_EQ(board.blockPool->WaitingCount() + board.wallPool->WaitingCount(), 0u)
        << "nothing was taken from a pool for a skipped description";
}

TEST(LevelBuilder, ThemeChangeReachesPlatformFloorAndEntities) {
    BoardHarness board;
    board.Play("1 # . / . . .");
    auto other = BoardHarness::TestTheme();
    other->platformMesh = "RoundPlatform";
    other->tileAdditionalFloorTexture = true;
    other->wallMeshes = {"TallWall"};
    // The theme changes while the stage is in play, so the pieces already on the board have to be
    // updated without a new build.
    board.settings.SetTheme(other);

    const CoreMechanic::Map::LevelObject& platform = *board.levelObject;
    EXPECT_EQ(platform.PlatformRenderer().MeshName(), "RoundPlatform");
    EXPECT_EQ(platform.PlatformRenderer().SharedMaterial(), other->platformMaterial);
    EXPECT_EQ(platform.FloorRenderer().SharedMaterial(), other->floorMaterial);
    // One repeat per cell on a board of 3x2. The additional texture follows the same scale here,
    // with its tiling flag set above.
    EXPECT_EQ(other->floorMaterial->MainTextureScale(), Engine::Vector2(3, 2));
    EXPECT_EQ(other->floorMaterial->GetTextureScale(Themes::Theme::AddTexProperty), Engine::Vector2(3, 2));
    EXPECT_EQ(board.builder->Walls().at(0)->Renderer()->MeshName(), "TallWall");
    // The block has value 1 and wears the first material, so the list index is one less than the
    // value here.
    EXPECT_EQ(board.manager->Blocks().at(0)->Model()->Renderer()->SharedMaterial(), other->blockMaterials[0]);
}

TEST(LevelBuilder, PaintableFloorIsAPrivateTiledCopy) {
    BoardHarness board;
    // A colour set on the theme's material beforehand shows that the floor is copied from it and
    // not made from scratch.
    board.theme->paintableFloorMaterial->SetMainColor({0.2f, 0.2f, 0.2f});
    board.Play(". . . . / . . . .");
    std::shared_ptr<Engine::Material> floor = board.builder->SetPaintableFloorMaterial();
    ASSERT_NE(floor, nullptr);
    EXPECT_NE(floor, board.theme->paintableFloorMaterial);
    EXPECT_EQ(floor->MainColor(), Engine::Color(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(floor->MainTextureScale(), Engine::Vector2(4, 2));
    EXPECT_EQ(board.levelObject->FloorRenderer().SharedMaterial(), floor);
    // The theme's material keeps its own scale. If the 4x2 tiling were written to it, the next
    // board would inherit the size of this one.
    EXPECT_EQ(board.theme->paintableFloorMaterial->MainTextureScale(), Engine::Vector2(1, 1));
}

}  // namespace
}  // namespace BoardTests
