// Blocks: labels in both display types, material by value, the theme's value wrap, trail colour and
// the kill animations of blocks and other kinds.

#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"

#include "game/core/board/Block.h"
#include "game/core/board/Magnet.h"
#include "game/effects/TrailMoveEffect.h"

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using CoreMechanic::Entities::Block;
using Services::NumbersDisplayType;

// One row of the label table: how numbers are shown, the block's value and the text expected on
// the block.
struct LabelCase {
    NumbersDisplayType type;
    int32_t value;
    const char* text;
};

// GoogleTest finds this function by the argument's namespace and uses it to print the parameter,
// so it must stay beside LabelCase. Without it a failure would show the raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << static_cast<int>(c.type) << ":" << c.value;
}

class BlockLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(BlockLabel, ShowsValueOrPowerOfTwo) {
    const LabelCase& c = GetParam();
    BoardHarness board;
    std::shared_ptr<Block> block = board.blockPool->Get();
    // Here the type is set before the value. The opposite order, a new type for blocks that
    // already have values, is tested with the board below.
    block->ChangeDisplayType(c.type);
    block->SetValue(c.value);
    EXPECT_EQ(block->Label()->Text(), c.text);
}

// Default shows the value itself, Like2048 shows 2 raised to it: 11 gives 2048 and 0 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Board, BlockLabel,
    testing::Values(
        LabelCase{NumbersDisplayType::Default, 1, "1"}, LabelCase{NumbersDisplayType::Default, 10, "10"},
        LabelCase{NumbersDisplayType::Like2048, 1, "2"}, LabelCase{NumbersDisplayType::Like2048, 10, "1024"},
        LabelCase{NumbersDisplayType::Like2048, 11, "2048"}, LabelCase{NumbersDisplayType::Like2048, 0, "1"},
        // Past what 32 and 64 bits hold, and below zero (0.5 rounds to even).
        LabelCase{NumbersDisplayType::Like2048, 31, "2147483648"},
        LabelCase{NumbersDisplayType::Like2048, 64, "18446744073709551616"},
        LabelCase{NumbersDisplayType::Like2048, -1, "0"}, LabelCase{NumbersDisplayType::Like2048, -3, "0"}));

TEST(BlockLabel, NewBlockTemplateStartsWithoutText) {
    BoardHarness board;
    // Comes straight from the template and not from the pool, so no value has been set yet.
    auto block = board.templates.Instantiate("Block")->GetComponent<Block>();
    EXPECT_EQ(block->Label()->Text(), "");
}

TEST(BlockLabel, DisplayChangeRedrawsBlocksOnTheBoardAndInThePool) {
    BoardHarness board;
    board.blockPool->Add(1);  // one block waits in the pool
    board.Play("1 3 . 10");
    // Changing the setting is enough: blocks already on the board redraw their labels without a
    // new value.
    board.settings.SetNumbersDisplayType(NumbersDisplayType::Like2048);

    std::string labels;
    for (const auto& block : board.manager->Blocks())
        labels += block->Label()->Text() + " ";
    EXPECT_EQ(labels, "2 8 1024 ");
    // The block that waited in the pool shows the new type as soon as it is placed.
    auto spawned = board.builder->SpawnBlock({2, 0}, 4);
    // Value 4 is shown as 2 to the power of 4.
    EXPECT_EQ(spawned->Label()->Text(), "16");

    board.settings.SetNumbersDisplayType(NumbersDisplayType::Default);
    EXPECT_EQ(board.manager->Blocks()[0]->Label()->Text(), "1");
}

TEST(BlockMaterial, RepeatsEveryMaterialCountAndFallsBackToTheFirst) {
    BoardHarness board;
    std::shared_ptr<Block> block = board.blockPool->Get();
    const auto& materials = board.theme->blockMaterials;
    // The theme of the harness has three materials and a value v takes number (v - 1) modulo 3, so
    // 4 starts again at the first. 0 and -2 lie below the first value and take the first material
    // too.
    const std::pair<int32_t, size_t> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {0, 0}, {-2, 0}};
    for (const auto& [value, index] : cases) {
        block->SetValue(value);
        // The material set on the block and the one looked up for the value must agree.
        EXPECT_EQ(block->CurrentMaterial(), materials[index]) << "value " << value;
        EXPECT_EQ(block->GetMaterialByValue(value), materials[index]) << "value " << value;
    }
}

TEST(BlockMaterial, TrailTakesTheMaterialColour) {
    BoardHarness board;
    board.Play("2 .");
    auto block = board.manager->Blocks().at(0);
    // GetMoveEffect returns a more general type, so the cast also proves that the theme's trail
    // was put on the block. The assertion guards the reads that follow.
    auto* trail = dynamic_cast<Effects::TrailMoveEffect*>(block->GetMoveEffect());
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->Color(), Engine::Color(0, 1, 0));
    // The trail is not fetched again: a new value recolours the one the block already has. Value 2
    // was green, the second material, and 3 is blue, the third.
    block->SetValue(3);
    EXPECT_EQ(trail->Color(), Engine::Color(0, 0, 1));
    EXPECT_EQ(block->BlockColor(), Engine::Color(0, 0, 1));
}

TEST(BlockMerge, SaturatesInsteadOfOverflowing) {
    BoardHarness board;
    std::shared_ptr<Block> block = board.blockPool->Get();
    block->SetValue(std::numeric_limits<int32_t>::max() - 1);
    // The sum would pass the largest int32_t by 4, and signed overflow is undefined in C++, so the
    // value stops at the maximum.
    block->Merge(5);
    EXPECT_EQ(block->Value(), std::numeric_limits<int32_t>::max());
}

// A board whose theme wraps block values at 10.
class WrappingTheme : public testing::Test {
protected:
    WrappingTheme() {
        board.theme->maxValueOverride = 10;
        // The harness has already applied this same theme object in its constructor, so it is
        // handed to the settings again after the override has changed.
        board.settings.SetTheme(board.theme);
    }
    BoardHarness board;
};

TEST_F(WrappingTheme, MergedValuesWrapAboveTheOverride) {
    // Merging two equal blocks raises the value by one. 10 and 10 give 11, which is above the
    // override and wraps to 1, while 9 and 9 give 10, which is still allowed.
    board.Play("10 10 / 9 9");
    board.Swipe(Engine::Vector2Int::Right());
    EXPECT_EQ(board.Board(), ". 1 / . 10");
    auto wrapped = board.manager->Blocks().at(0);
    EXPECT_EQ(wrapped->Label()->Text(), "1");
    EXPECT_EQ(wrapped->CurrentMaterial(), board.theme->blockMaterials[0]);
}

TEST_F(WrappingTheme, SetterAndSilentSetWrapDifferently) {
    std::shared_ptr<Block> block = board.blockPool->Get();
    // The setter takes the remainder when the value is above the override: 20 modulo 10 is 0. 10
    // itself is not above it and stays.
    block->SetValue(20);
    EXPECT_EQ(block->Value(), 0);
    block->SetValue(10);
    EXPECT_EQ(block->Value(), 10);

    block->SetValue(2);
    // With false the silent set already turns 10 into 1, where the setter kept it. With true, as
    // in the next call, 11 is stored unwrapped.
    block->SetValueWithoutNotify(10, false);
    EXPECT_EQ(block->Value(), 1);
    block->SetValueWithoutNotify(11, true);
    EXPECT_EQ(block->Value(), 11);
    EXPECT_EQ(block->Label()->Text(), "11");
    // Index 1 is the material that SetValue(2) chose earlier in the test.
    EXPECT_EQ(block->CurrentMaterial(), board.theme->blockMaterials[1]) << "the silent set keeps the colour";
    ASSERT_EQ(board.effects.PlayedEffects().size(), 1u);
    EXPECT_EQ(board.effects.PlayedEffects()[0].parent, &block->Transform());
}

TEST(KillAnimation, BlockShrinksThenGoesBackToItsPool) {
    BoardHarness board;
    board.Play("1 1");
    // Swiping right moves the left block into this one, and the moving block survives. The pointer
    // is taken now because the loser leaves the manager's list during the swipe.
    auto loser = board.manager->Blocks().at(1);  // the standing block
    board.Swipe(Engine::Vector2Int::Right());
    ASSERT_EQ(board.manager->Blocks().size(), 1u);
    // The swipe ends without waiting for the shrinking, so the block is off the board but still
    // active in the scene.
    EXPECT_TRUE(loser->IsActiveAndEnabled()) << "still shrinking";
    // Equal to hideDuration in the harness configuration, so the animation has run its course.
    board.RunSeconds(0.25f);
    EXPECT_FALSE(loser->Owner().ActiveSelf());
    EXPECT_EQ(loser->Transform().Parent(), &board.blockPool->Holder().Transform());
    // The block is kept for reuse: inactive, back under the pool's holder and last in the pool.
    EXPECT_EQ(board.blockPool->ObjectPool.back(), loser);
}

TEST(KillAnimation, LockAndGateShrinkThenAreDestroyedMagnetOnlyHidesItsModel) {
    BoardHarness board;
    // One swipe to the right sets off all three: the key meets the lock, the block 1 passes the +2
    // gate and becomes 3, and the moving wall runs into the magnet.
    board.Play("K L / 1 +2 / W M");
    std::shared_ptr<CoreMechanic::Entities::Entity> lock, gate;
    std::shared_ptr<CoreMechanic::Entities::Magnet> magnet;
    // The pieces are collected before the swipe, because they are gone from the board afterwards.
    // The shared pointers keep them readable even once destroyed.
    for (const auto& entity : board.manager->Entities()) {
        if (entity->Type() == CoreMechanic::Entities::EntityTypes::Lock)
            lock = entity;
        if (entity->Type() == CoreMechanic::Entities::EntityTypes::MathGate)
            gate = entity;
        if (entity->Type() == CoreMechanic::Entities::EntityTypes::Magnet)
            magnet = std::static_pointer_cast<CoreMechanic::Entities::Magnet>(entity);
    }
    board.Swipe(Engine::Vector2Int::Right());
    EXPECT_EQ(board.Board(), ". . / . 3 / . W");
    EXPECT_FALSE(lock->Owner().IsDestroyed());
    // The magnet hides its model at once and its object stays, unlike the lock and the gate, which
    // go when their animation is over.
    EXPECT_FALSE(magnet->model->ActiveSelf());
    EXPECT_FALSE(magnet->Owner().IsDestroyed());
    board.RunSeconds(0.25f);
    EXPECT_TRUE(lock->Owner().IsDestroyed());
    EXPECT_TRUE(gate->Owner().IsDestroyed());
    EXPECT_FALSE(magnet->Owner().IsDestroyed());
}

}  // namespace
}  // namespace BoardTests
