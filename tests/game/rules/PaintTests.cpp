// The paint boss rules through the real swipe engine: painting, the mask on the floor, winning,
// merges, effects, themes and restarts.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Material.h"

#include "game/core/board/Block.h"
#include "game/core/rules/PaintCallbacks.h"

#include "RulesHarness.h"

namespace RulesTests {
namespace {

using CoreMechanic::PaintCallbacks;
using CoreMechanic::Map::LevelType;
using Engine::Color;
using Engine::Vector2Int;

constexpr int U = PaintCallbacks::kUnpainted;

struct PaintBoard : RulesHarness {
    PaintCallbacks& Play(const char* text) {
        return dynamic_cast<PaintCallbacks&>(Start(Stage(text, LevelType::BossPaint)));
    }
    PaintCallbacks& Rules() { return provider->Paint(); }
    // The mask as the floor reads it: the floor material's "_MaskTex", looked up in the library.
    Color MaskAt(Vector2Int cell) {
        const std::string name =
            levelObject->FloorRenderer().SharedMaterial()->GetTexture(PaintCallbacks::MaskTex);
        const Engine::TextureLibrary::Entry* entry = textures.Find(name);
        if (entry == nullptr)
            return Color(9, 9, 9, 9);
        return entry->image->GetPixel(cell.x, entry->image->Height() - 1 - cell.y);
    }
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (const auto& played : effects.PlayedEffects())
            names.push_back(played.name);
        return names;
    }
};

bool SameColor(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
           std::fabs(a.a - b.a) < 0.01f;
}

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1);

struct PaintCase {
    const char* name;
    const char* board;
    const char* swipes;  // one letter per swipe: U, R, L
    const char* expected;
    std::vector<int> painted;  // per cell, index y * width + x
    bool won;
};

void PrintTo(const PaintCase& test, std::ostream* out) {
    *out << test.name;
}

class PaintScenarios : public testing::TestWithParam<PaintCase> {};

TEST_P(PaintScenarios, PaintTheCellsTheBlocksStandOn) {
    const PaintCase& test = GetParam();
    PaintBoard board;
    board.Play(test.board);
    for (const char* letter = test.swipes; *letter; ++letter)
        board.SwipeTo(*letter == 'R'   ? Vector2Int::Right()
                      : *letter == 'L' ? Vector2Int::Left()
                                       : Vector2Int::Up());
    EXPECT_EQ(board.Board(), test.expected);
    EXPECT_EQ(board.Rules().PaintedAreas(), test.painted);
    EXPECT_EQ(!board.Winner().empty(), test.won);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PaintScenarios,
    testing::Values(
        // A 2 over four unpainted cells paints two of them, in the colour of its start value.
        PaintCase{"PaintRunsOut", "2 . . . .", "R", ". . . . 0", {2, 2, 2, U, U}, false},
        // Wall cells need no paint: the last unpainted cell wins the stage.
        PaintCase{"LastCellWins", "2 . . #", "R", ". . 0 #", {2, 2, 2, 0}, true},
        // Painted cells take no paint: the 1 left after painting two cells keeps it on the way back.
        PaintCase{"PaintedCellsTakeNoPaint",
                  "3 . . # / . . . .",
                  "RL",
                  "1 . . # / . . . .",
                  {U, U, U, U, 3, 3, 3, 0},
                  false},
        // A block without paint leaves the cells as they are.
        PaintCase{"NoPaintLeft", "0 . .", "R", ". . 0", {0, U, U}, false},
        // Equal blocks merge: the survivor gains paint and keeps its colour.
        PaintCase{"MergeAddsPaint", "2 2 # / . . .", "R", ". 3 # / . . .", {U, U, U, 2, 2, 0}, false},
        // A gate adds its number to the paint: the 1 paints the gate's cell and the two behind it.
        PaintCase{"GateAddsPaint", "1 +2 . .", "R", ". . . 0", {1, 1, 1, 1}, true},
        // A block that cannot move still paints nothing new (its start cell is painted).
        PaintCase{"NothingMoves", "1 # / . .", "U", "1 # / . .", {U, U, 1, 0}, false},
        // Each block paints with its own colour; a 1 on its way only reaches the first cell.
        PaintCase{"TwoRollers", "1 . . / 2 . .", "R", ". . 0 / . . 0", {2, 2, 2, 1, 1, U}, false},
        // The collision pass of a step runs before painting lowers the paint: the rear 2 is let
        // through towards the standing 2, paints on its way and arrives as a 1. It has to stop in
        // front of the 2 instead of sharing its cell.
        PaintCase{"MoverWithLessPaintStopsInFront", "2 . 2 #", "R", ". 1 2 #", {2, 2, 2, 0}, true}),
    [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST(PaintRules, AMergedRollerKeepsItsColour) {
    PaintBoard board;
    board.Play("1 1 # / . . .");
    board.SwipeTo(Vector2Int::Right());
    ASSERT_EQ(board.manager->Blocks().size(), 1u);
    EXPECT_EQ(board.manager->Blocks()[0]->Value(), 2);
    EXPECT_TRUE(SameColor(board.manager->Blocks()[0]->BlockColor(), kRed)) << "the colour of value 1";
}

TEST(PaintRules, TheFloorShowsTheMaskOnePixelPerCell) {
    PaintBoard board;
    board.Play("1 . / . 2");
    // Block cells start painted in their colour (value 1 red, 2 green); the others are clear.
    EXPECT_TRUE(SameColor(board.MaskAt({0, 1}), kRed));
    EXPECT_TRUE(SameColor(board.MaskAt({1, 0}), kGreen));
    EXPECT_TRUE(SameColor(board.MaskAt({0, 0}), Color::Clear()));
    EXPECT_TRUE(SameColor(board.MaskAt({1, 1}), Color::Clear()));
    const Engine::TextureLibrary::Entry* entry = board.textures.Find(board.Rules().TextureName());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->image->Width(), 2);
    EXPECT_EQ(entry->image->Height(), 2);
    EXPECT_TRUE(entry->sampling.nearest);
    EXPECT_FALSE(entry->sampling.repeat);

    board.SwipeTo(Vector2Int::Down());  // the 1 rolls onto (0, 0): red there
    EXPECT_TRUE(SameColor(board.MaskAt({0, 0}), kRed));
    EXPECT_EQ(board.Winner(), "");
    EXPECT_EQ(board.vibrator.Vibrations().size(), 1u) << "one light tap per painted cell";
    ASSERT_FALSE(board.sounds.SoundRequests().empty());
    EXPECT_EQ(board.sounds.SoundRequests().back().clip, std::optional<std::string>("paint"));

    board.SwipeTo(Vector2Int::Up());  // the 2 rolls onto (1, 1) and finishes the board
    EXPECT_TRUE(SameColor(board.MaskAt({1, 1}), kGreen));
    EXPECT_EQ(board.Winner(), "Block 0 (0, 1)") << "the first block of the list";
}

TEST(PaintRules, EffectsFollowTheSteps) {
    PaintBoard board;
    board.Play("2 . .");
    board.SwipeTo(Vector2Int::Right());
    // Before the first step the block about to move flashes; each step after shows the roller's step
    // effect, and a block that moved two cells or more shows the collision effect when it stops.
    EXPECT_EQ(board.Effects(), (std::vector<std::string>{"Merge", "PaintStep", "PaintHit", "PaintStep"}));
    const auto& step = board.effects.PlayedEffects()[1];
    EXPECT_EQ(step.parent, nullptr);
    const Engine::Vector3 turned = step.rotation.EulerAngles();
    EXPECT_NEAR(turned.y, 90, 0.01);
    ASSERT_NE(step.player, nullptr);

    board.effects.Clear();
    board.SwipeTo(Vector2Int::Right());  // nothing can move
    EXPECT_TRUE(board.Effects().empty());
}

TEST(PaintRules, AOneCellMoveEndsWithoutACollisionEffect) {
    PaintBoard board;
    board.Play("1 . #");
    board.SwipeTo(Vector2Int::Right());
    EXPECT_EQ(board.Effects(), (std::vector<std::string>{"Merge", "PaintStep"}));
}

TEST(PaintRules, PowerOfTwoLabelsShowOneForAnEmptyRoller) {
    PaintBoard board;
    board.settings.SetNumbersDisplayType(Services::NumbersDisplayType::Like2048);
    board.Play("1 . .");
    board.SwipeTo(Vector2Int::Right());
    ASSERT_EQ(board.manager->Blocks().size(), 1u);
    EXPECT_EQ(board.manager->Blocks()[0]->Value(), 0);
    EXPECT_EQ(board.manager->Blocks()[0]->Label()->Text(), "1");
}

TEST(PaintRules, AThemeChangeRepaintsTheMaskAndRestoresTheStartColours) {
    PaintBoard board;
    board.Play("3 . . .");
    board.SwipeTo(Vector2Int::Right());  // the 3 (blue) paints three cells and is left with 0
    ASSERT_TRUE(SameColor(board.MaskAt({1, 0}), kBlue));

    auto other = BoardTests::BoardHarness::TestTheme();
    const Color yellow(1, 1, 0), cyan(0, 1, 1), white(1, 1, 1);
    other->blockMaterials.clear();
    for (const Color& color : {yellow, cyan, white}) {
        auto material = std::make_shared<Engine::Material>("Block");
        material->SetMainColor(color);
        other->blockMaterials.push_back(material);
    }
    board.settings.SetTheme(other);

    // Painted cells take the new colour of the value they were painted with; the block keeps the
    // colour of its start value, not of the 0 it holds now.
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(SameColor(board.MaskAt({x, 0}), white)) << x;
    EXPECT_TRUE(SameColor(board.manager->Blocks()[0]->BlockColor(), white));
}

TEST(PaintRules, ARestartRefillsAndHidingReleasesTheMask) {
    PaintBoard board;
    board.Play("2 . . .");
    board.SwipeTo(Vector2Int::Right());
    ASSERT_EQ(board.Rules().PaintedAreas(), (std::vector<int>{2, 2, 2, U}));

    board.Restart();
    EXPECT_EQ(board.Rules().PaintedAreas(), (std::vector<int>{2, U, U, U}));
    EXPECT_TRUE(SameColor(board.MaskAt({1, 0}), Color::Clear()));
    EXPECT_TRUE(SameColor(board.MaskAt({0, 0}), kGreen));
    EXPECT_FALSE(board.manager->IsSwiping());

    const std::string name = board.Rules().TextureName();
    board.manager->OnLevelHidden();
    EXPECT_FALSE(board.textures.Contains(name));
    EXPECT_EQ(board.Rules().Texture(), nullptr);
    // A theme change with no paint stage on the board leaves the floor alone.
    board.settings.SetTheme(board.theme);
    EXPECT_FALSE(board.textures.Contains(name));
}

}  // namespace
}  // namespace RulesTests
