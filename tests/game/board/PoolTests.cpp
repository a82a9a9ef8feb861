// The block and wall pools: making objects on demand, taking them back, and themes reaching the
// objects that wait and the ones made later.

#include <memory>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"

#include "game/core/board/Block.h"
#include "game/core/board/Wall.h"
#include "game/effects/TrailMoveEffect.h"

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using CoreMechanic::Entities::Block;
using CoreMechanic::Entities::Wall;

// The pool creates on demand: the holder gains one child, and nothing is left waiting because the
// new wall goes straight to the caller.
TEST(Pools, GetOnAnEmptyPoolMakesExactlyOneObject) {
    BoardHarness board;
    ASSERT_EQ(board.wallPool->WaitingCount(), 0u);
    const size_t children = board.wallPool->Holder().ChildCount();  // the original alone
    std::shared_ptr<Wall> wall = board.wallPool->Get();
    EXPECT_EQ(board.wallPool->Holder().ChildCount(), children + 1);
    EXPECT_EQ(board.wallPool->WaitingCount(), 0u);
    EXPECT_TRUE(wall->Owner().ActiveSelf());
    // The original is the model for copies and must not be given out, or changes made to a piece
    // in play would show up in later copies.
    EXPECT_NE(wall, board.wallPool->Original);
}

TEST(Pools, ReturnedWallWaitsInactiveUnderWallPollAndComesBackAtScaleOne) {
    BoardHarness board;
    std::shared_ptr<Wall> wall = board.wallPool->Get();
    auto elsewhere = board.scene.CreateGameObject("Elsewhere");
    elsewhere->Transform().SetPosition({3, 0, 2});
    // The wall now stands at its new parent's place, (3, 0, 2), which makes it visible if the
    // return to the pool moves it.
    wall->Transform().SetParent(&elsewhere->Transform(), false);
    // An odd scale, such as a piece might have when it leaves play, so that the reset to one can
    // be seen.
    wall->Transform().SetLocalScale({0.25f, 0.25f, 0.25f});

    wall->Kill();
    EXPECT_FALSE(wall->Owner().ActiveSelf());
    ASSERT_NE(wall->Transform().Parent(), nullptr);
    EXPECT_EQ(wall->Transform().Parent()->Owner().Name(), "WallPoll");
    EXPECT_EQ(wall->Transform().Position(), Engine::Vector3(3, 0, 2)) << "keeps its world position";

    // A waiting wall is reused before a new one is made, and the scale is back to one by the time
    // the caller gets it.
    EXPECT_EQ(board.wallPool->Get(), wall);
    EXPECT_EQ(wall->Transform().LocalScale(), Engine::Vector3::One());
}

TEST(Pools, BlockDestroyedTwiceReturnsOnce) {
    BoardHarness board;
    std::shared_ptr<Block> block = board.blockPool->Get();
    block->Destroy();
    // The block is already waiting, so this call must change nothing. A second entry would let the
    // pool hand the same block to two owners.
    block->Destroy();
    EXPECT_EQ(board.blockPool->WaitingCount(), 1u);
    EXPECT_EQ(board.blockPool->Get(), block);
    EXPECT_EQ(board.blockPool->WaitingCount(), 0u);
}

TEST(Pools, WallDestroyedTwiceReturnsOnce) {
    BoardHarness board;
    std::shared_ptr<Wall> wall = board.wallPool->Get();
    wall->Destroy();
    wall->Destroy();
    EXPECT_EQ(board.wallPool->WaitingCount(), 1u);
    EXPECT_EQ(board.wallPool->Get(), wall);
    // The pool is empty after the first Get, so this one has to make another wall.
    EXPECT_NE(board.wallPool->Get(), wall) << "the same wall must not be handed out twice";
}

TEST(Pools, ThemeChangeReachesWaitingBlocksAndTheOriginal) {
    BoardHarness board;
    // Two blocks are made in advance and wait, so the theme has to reach pieces that are not on
    // any board.
    board.blockPool->Add(2);
    auto other = BoardHarness::TestTheme();
    other->blockMeshes = {"RoundBlock"};
    other->blockFont = "OtherFont";
    other->effects.mergeEffect = "Sparkle";
    auto purple = std::make_shared<Engine::Material>("Block");
    purple->SetMainColor({0.5f, 0, 0.5f});
    other->blockMaterials = {purple};
    board.settings.SetTheme(other);

    // One check for three groups: the original, the blocks that were waiting and a block made
    // later.
    auto looksLikeOther = [&](const Block& block) {
        EXPECT_EQ(block.materials, other->blockMaterials);
        EXPECT_EQ(block.Model()->Renderer()->MeshName(), "RoundBlock");
        EXPECT_EQ(block.Label()->Font(), "OtherFont");
        EXPECT_EQ(block.mergeEffect, "Sparkle");
    };
    looksLikeOther(*board.blockPool->Original);
    for (const auto& block : board.blockPool->ObjectPool) {
        looksLikeOther(*block);
        // Asserted before use, since the next line follows the pointer.
        ASSERT_NE(block->GetMoveEffect(), nullptr);
        EXPECT_FALSE(block->GetMoveEffect()->Owner().ActiveSelf()) << "a new trail starts off";
    }
    // Blocks made after the change are copies of the re-themed original.
    board.blockPool->Get();
    // With the call before it, this takes out the two waiting blocks, so the third Get has to make
    // a new copy.
    board.blockPool->Get();
    std::shared_ptr<Block> later = board.blockPool->Get();
    looksLikeOther(*later);
    // A block's material depends on its value; value 1 takes the first entry, which is the only
    // one in this theme.
    later->SetValue(1);
    EXPECT_EQ(later->CurrentMaterial(), purple);
    ASSERT_NE(later->GetMoveEffect(), nullptr) << "made with the pool theme's trail";
}

TEST(Pools, ThemeChangeReachesWaitingWalls) {
    BoardHarness board;
    std::shared_ptr<Wall> wall = board.wallPool->Get();
    // The wall is returned before the theme changes, so the pointer kept here is to a waiting
    // wall.
    wall->Destroy();
    auto other = BoardHarness::TestTheme();
    other->wallMeshes = {"TallWall"};
    board.settings.SetTheme(other);
    EXPECT_EQ(wall->Renderer()->MeshName(), "TallWall");
    // Walls take the platform's material, so a theme changes their look through that field and
    // wallMeshes.
    EXPECT_EQ(wall->Renderer()->SharedMaterial(), other->platformMaterial);
    EXPECT_EQ(board.wallPool->Original->Renderer()->MeshName(), "TallWall");
}

}  // namespace
}  // namespace BoardTests
