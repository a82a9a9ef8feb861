/*
 * Pins down the geometry, the value shift and the random draws behind level variants. Helpers
 * reduce a stage to its positions and values and count how far the generator advanced, so the
 * tests can check both the result and the number of draws. The first tests call single
 * LevelMutator operations, the later ones run the whole Level::Mutate from known generator states.
 * Where draws matter, a RandomScope sets the state beforehand and its Current is compared with
 * that state afterwards.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "game/core/map/Level.h"
#include "game/core/map/LevelMutator.h"

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::Difficulty;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::Level;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelMutator;
using CoreMechanic::Map::LevelType;
using Engine::Random;
using Engine::RandomScope;
using Engine::RandomState;
using Engine::Vector2Int;

namespace {

const RandomState kDefaultState{-84652898, 1108502381, 626203079, 1209481446};

// How many raw draws lead from one generator state to another (each integer draw is one).
int DrawsBetween(RandomState from, RandomState to) {
    // Replays the sequence on a local generator and compares before each draw, so equal states
    // give 0. A state not met within 63 draws gives -1, which matches no expected count.
    Random random(from);
    for (int draws = 0; draws < 64; ++draws) {
        if (random.State() == to)
            return draws;
        random.NextUInt();
    }
    return -1;
}

std::vector<Vector2Int> Positions(const LevelGrid& stage) {
    std::vector<Vector2Int> positions;
    for (const EntityDescription& description : stage.Entities())
        positions.push_back(description.position);
    return positions;
}

std::vector<int> Values(const LevelGrid& stage) {
    std::vector<int> values;
    for (const EntityDescription& description : stage.Entities())
        values.push_back(description.extraValue);
    return values;
}

LevelGrid ValidatedStage(Vector2Int size, std::vector<EntityDescription> entities) {
    LevelGrid stage(size, std::move(entities));
    // Works out the smallest and largest value that the value tests rely on. Stages built without
    // this helper are used for positions and sizes only.
    stage.Validate();
    return stage;
}

}  // namespace

TEST(LevelMutator, PositionMapsOnPortraitAndSquareStages) {
    // The expected cells fit (x, y) -> (height - 1 - y, x) for Rotate90: on a 3 by 5 stage (2, 4)
    // goes to (0, 2). Rotate270 fits (y, width - 1 - x), which takes (0, 0) to (0, 2). Quarter
    // turns swap width and height, so these formulas need the size from before the turn.
    LevelGrid portrait({3, 5}, {{EntityTypes::Block, {0, 0}, 1}, {EntityTypes::Wall, {2, 4}, 0}});
    LevelMutator::Rotate(portrait, &LevelMutator::Rotate90);
    EXPECT_EQ(Positions(portrait), (std::vector<Vector2Int>{{4, 0}, {0, 2}}));
    EXPECT_EQ(portrait.Size(), Vector2Int(5, 3));

    LevelGrid turned({3, 5}, {{EntityTypes::Block, {0, 0}, 1}, {EntityTypes::Wall, {2, 4}, 0}});
    LevelMutator::Rotate(turned, &LevelMutator::Rotate270);
    EXPECT_EQ(Positions(turned), (std::vector<Vector2Int>{{0, 2}, {4, 0}}));
    EXPECT_EQ(turned.Size(), Vector2Int(5, 3));

    LevelGrid square({4, 4}, {{EntityTypes::Block, {0, 0}, 1}, {EntityTypes::Key, {1, 3}, 0}});
    LevelMutator::Rotate(square, &LevelMutator::Rotate180);
    EXPECT_EQ(Positions(square), (std::vector<Vector2Int>{{3, 3}, {2, 0}}));
    EXPECT_EQ(square.Size(), Vector2Int(4, 4));

    LevelGrid wide({5, 3}, {{EntityTypes::Block, {1, 2}, 1}});
    LevelMutator::Mirror(wide, &LevelMutator::ReflectHorizontal);
    EXPECT_EQ(Positions(wide), (std::vector<Vector2Int>{{3, 2}}));
    LevelMutator::Mirror(wide, &LevelMutator::ReflectVertical);
    EXPECT_EQ(Positions(wide), (std::vector<Vector2Int>{{3, 0}}));
    EXPECT_EQ(wide.Size(), Vector2Int(5, 3));
}

TEST(LevelMutator, ChangeValueShiftsBlocksAndMergeTargetsOnly) {
    // Smallest value 1: always +1 and no draw.
    LevelGrid low = ValidatedStage({4, 4}, {{EntityTypes::Block, {0, 0}, 1},
                                            {EntityTypes::MathGate, {1, 1}, 3},
                                            {EntityTypes::BossMergeTarget, {2, 2}, 6},
                                            {EntityTypes::Block, {3, 3}, 1}});
    {
        RandomScope scope(kDefaultState);
        LevelMutator::ChangeValue(low);
        EXPECT_EQ(DrawsBetween(kDefaultState, scope.Current()), 0);
    }
    // The gate keeps its 3 while the merge target goes from 6 to 7, since a goal left behind would
    // no longer fit the raised blocks. The stored range moves along, from 1..2 to 2..3.
    EXPECT_EQ(Values(low), (std::vector<int>{2, 3, 7, 2}));
    EXPECT_EQ(low.MinValue(), 2);
    EXPECT_EQ(low.MaxValue(), 3);

    // Smallest value 2: one draw picks +1 or -1; both come up over a few states, and -1 lands on 1.
    bool sawUp = false, sawDown = false;
    for (int seed = 0; seed < 16; ++seed) {
        LevelGrid stage =
            ValidatedStage({4, 4}, {{EntityTypes::Block, {0, 0}, 2}, {EntityTypes::Block, {1, 0}, 3}});
        Random seeded;
        seeded.InitState(seed);
        RandomScope scope(seeded.State());
        LevelMutator::ChangeValue(stage);
        ASSERT_EQ(DrawsBetween(seeded.State(), scope.Current()), 1);
        if (stage.MinValue() == 3) {
            sawUp = true;
            EXPECT_EQ(Values(stage), (std::vector<int>{3, 4}));
        } else {
            sawDown = true;
            EXPECT_EQ(stage.MinValue(), 1);
            EXPECT_EQ(Values(stage), (std::vector<int>{1, 2}));
        }
    }
    EXPECT_TRUE(sawUp && sawDown);

    // No blocks: maxValue -1 moves like any other value.
    LevelGrid empty = ValidatedStage({3, 3}, {{EntityTypes::Wall, {0, 0}, 0}});
    LevelMutator::ChangeValue(empty, -1);
    EXPECT_EQ(empty.MaxValue(), -2);
}

TEST(LevelMutate, DefaultStateGivesTheKnownVariantAndDrawCount) {
    // From the default state the draws are a=0 b=1 c=1 (rotate only, by 270) for the first stage and
    // a=0 b=1 c=0 (rotate by 90, then change values: -1) for the second.
    LevelGrid first =
        ValidatedStage({3, 5}, {{EntityTypes::Block, {0, 0}, 1}, {EntityTypes::Block, {2, 4}, 1}});
    first.SetTutorial(std::vector<LevelGrid::Direction>{LevelGrid::Direction::Up});
    // The helper validated the stage before it had a tutorial; this second run derives the swipes
    // checked below.
    first.Validate();
    LevelGrid second =
        ValidatedStage({4, 4}, {{EntityTypes::Block, {0, 0}, 2}, {EntityTypes::Block, {1, 2}, 2}});
    Level level({first, second}, Difficulty::Hard, 77, LevelType::Default);
    level.SetName("Level3");

    RandomScope scope(kDefaultState);
    std::shared_ptr<Level> variant = level.Mutate();
    // Each stage takes three draws for its choices and one for the rotation. The second takes one
    // more for the direction of its value change, as its smallest value is 2.
    EXPECT_EQ(DrawsBetween(kDefaultState, scope.Current()), 4 + 5);

    ASSERT_EQ(variant->Grids().size(), 2u);
    const LevelGrid& a = variant->Grids()[0];
    EXPECT_EQ(a.Size(), Vector2Int(5, 3));
    EXPECT_EQ(Positions(a), (std::vector<Vector2Int>{{0, 2}, {4, 0}}));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 1}));
    // Tutorial swipes are not turned with the board; hash and kind stay.
    EXPECT_EQ(*a.Swipes(), (std::vector<Vector2Int>{{0, 1}}));
    EXPECT_EQ(a.HashCode(), first.HashCode());

    const LevelGrid& b = variant->Grids()[1];
    // Rotate90 on a 4 by 4 stage: (1, 2) becomes (4 - 1 - 2, 1) = (1, 1).
    EXPECT_EQ(Positions(b), (std::vector<Vector2Int>{{3, 0}, {1, 1}}));
    EXPECT_EQ(Values(b), (std::vector<int>{1, 1}));
    EXPECT_EQ(b.MinValue(), 1);
    // Two blocks of 2 can merge into a 3, and the shift by -1 lowers that largest value to 2.
    EXPECT_EQ(b.MaxValue(), 2);

    EXPECT_EQ(variant->HashCode(), 77);
    EXPECT_EQ(variant->Difficulty(), Difficulty::Hard);
    EXPECT_EQ(variant->Name(), "Level3");
    // The source level is untouched.
    EXPECT_EQ(Positions(level.Grids()[0]), (std::vector<Vector2Int>{{0, 0}, {2, 4}}));
    EXPECT_EQ(level.Grids()[0].Size(), Vector2Int(3, 5));
    EXPECT_EQ(Values(level.Grids()[1]), (std::vector<int>{2, 2}));
}

TEST(LevelMutate, RotatesBeforeMirroringWhenDoingBoth) {
    // Seed 23 draws a=1 b=1 c=1, then Rotate90 and ReflectHorizontal: five draws in all.
    Random seeded;
    seeded.InitState(23);
    LevelGrid stage =
        ValidatedStage({3, 5}, {{EntityTypes::Block, {0, 0}, 1}, {EntityTypes::Block, {1, 4}, 1}});
    RandomScope scope(seeded.State());
    std::shared_ptr<Level> variant = Level({stage}, Difficulty::Easy, 1, LevelType::Default).Mutate();
    EXPECT_EQ(DrawsBetween(seeded.State(), scope.Current()), 5);
    const LevelGrid& mutated = variant->Grids()[0];
    // Rotate90 moves (1, 4) to (0, 1), and the mirror on the now 5 wide board takes it on to (4,
    // 1).
    EXPECT_EQ(mutated.Size(), Vector2Int(5, 3));
    // Mirroring first would give (4, 2) and (0, 1).
    EXPECT_EQ(Positions(mutated), (std::vector<Vector2Int>{{0, 0}, {4, 1}}));
    // The smallest value is 1, where a value change costs no draw, so the draw count could not
    // reveal one.
    EXPECT_EQ(Values(mutated), (std::vector<int>{1, 1}));
}

TEST(LevelMutate, DrawCountsDependOnTheStageKind) {
    // Own draws: two on a paint-boss stage, three elsewhere; then one per rotation or mirror (at least
    // one of them always runs), and one for a value change when the smallest value is above 1.
    struct Case {
        const char* name;
        LevelGrid stage;
        int fewest;
        int most;
    };
    // Both bounds are inclusive. Paint boss: 2 + 1 to 2 + 2, with nothing for values although its
    // block holds a 2. Smallest value 1: 3 + 1 to 3 + 2. Smallest value 2: the same plus at most
    // one, so 4 to 6.
    const Case cases[] = {
        {"paint boss",
         ValidatedStage({4, 4}, {{EntityTypes::BossPaint, {0, 0}, 0}, {EntityTypes::Block, {1, 1}, 2}}), 3,
         4},
        {"smallest value 1", ValidatedStage({4, 4}, {{EntityTypes::Block, {1, 1}, 1}}), 4, 5},
        {"smallest value 2", ValidatedStage({4, 4}, {{EntityTypes::Block, {1, 1}, 2}}), 4, 6},
    };
    for (const Case& c : cases) {
        std::vector<int> seen(8, 0);
        for (int seed = 0; seed < 200; ++seed) {
            Random seeded;
            seeded.InitState(seed);
            RandomScope scope(seeded.State());
            std::shared_ptr<Level> variant =
                Level({c.stage}, Difficulty::Easy, 1, LevelType::Default).Mutate();
            int draws = DrawsBetween(seeded.State(), scope.Current());
            ASSERT_GE(draws, c.fewest) << c.name;
            ASSERT_LE(draws, c.most) << c.name;
            // The assertions above keep the index between 3 and 6; a -1 from DrawsBetween ends the
            // test before the cast.
            ++seen[static_cast<size_t>(draws)];
            if (c.stage.LevelType() == LevelType::BossPaint) {
                ASSERT_EQ(Values(variant->Grids()[0]), Values(c.stage));
            }
        }
        // Without this, a mutation that drew the same number every time would pass the bounds. The
        // 200 seeds have to reach each count in the range.
        for (int draws = c.fewest; draws <= c.most; ++draws)
            EXPECT_GT(seen[static_cast<size_t>(draws)], 0) << c.name << " never drew " << draws << " times";
    }
}
