/*
 * Pins down what LevelGrid::Validate makes of a list of entity descriptions: the stage kind, the
 * lowest and highest block value, the hash and the tutorial swipes. Small helpers write the
 * descriptions, a grid is built from them, and the getters are read after Validate has run.
 * Changing the entities or the tutorial does not refresh those values; that takes another
 * Validate, and one that throws leaves the earlier values standing. CalculateHash is the
 * exception, as it works on a grid that was never validated. The last test covers the questions
 * and names that belong to the stage kinds.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelTypeExtensions.h"

#include "support/LogCapture.h"

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelType;
using CoreMechanic::Map::LevelTypeExtensions;
using Direction = CoreMechanic::Map::LevelGrid::Direction;
using Engine::Vector2Int;

namespace {

EntityDescription Block(int x, int y, int value) {
    return {EntityTypes::Block, {x, y}, value};
}

EntityDescription Of(EntityTypes type, int x, int y, int extraValue = 0) {
    return {type, {x, y}, extraValue};
}

// Lays the values out in rows of five from (0, 0), so index 7 lands on (2, 1). The grid must be
// five wide and tall enough, or Validate would drop the blocks beyond its edge and the test would
// measure fewer values than it lists.
std::vector<EntityDescription> Blocks(const std::vector<int>& values) {
    std::vector<EntityDescription> blocks;
    for (size_t i = 0; i < values.size(); ++i)
        blocks.push_back(Block(static_cast<int>(i % 5), static_cast<int>(i / 5), values[i]));
    return blocks;
}

}  // namespace

// Bosses come first, in the order merge target, paint, sticky, and hide whatever else is on the
// board. Without a boss, one kind of special entity names the stage and a mix of kinds makes it
// Super. Two magnets are still one kind, and a key adds nothing to its lock.
TEST(LevelGridValidation, StageKindFollowsThePrecedenceRules) {
    using E = EntityTypes;
    struct Case {
        const char* name;
        std::vector<EntityTypes> kinds;
        LevelType expected;
    };
    const Case cases[] = {
        {"only blocks, walls and keys", {E::Wall, E::Key, E::None}, LevelType::Default},
        {"a lock with its key", {E::Key, E::Lock}, LevelType::Lock},
        {"magnets alone", {E::Magnet, E::Magnet}, LevelType::Magnet},
        {"moving wall", {E::MovingWall}, LevelType::MovingWall},
        {"math gate", {E::MathGate}, LevelType::MathGate},
        {"magnet plus moving wall", {E::Magnet, E::MovingWall}, LevelType::Super},
        {"merge target beside magnets",
         {E::Magnet, E::BossMergeTarget, E::Magnet},
         LevelType::BossMergeTarget},
        {"merge target wins over paint", {E::BossPaint, E::BossMergeTarget}, LevelType::BossMergeTarget},
        {"paint wins over sticky", {E::BossSticky, E::BossPaint, E::Lock}, LevelType::BossPaint},
        {"sticky beside sleepy", {E::BossSleepy, E::BossSticky}, LevelType::BossSticky},
    };
    for (const Case& c : cases) {
        std::vector<EntityDescription> entities = {Block(0, 0, 1)};
        // The kinds fill rows of four starting at y = 1, which keeps them off the block at (0, 0)
        // and inside the 4 x 4 board. With more than twelve kinds a case would run over the far
        // edge and lose some of them.
        for (size_t i = 0; i < c.kinds.size(); ++i)
            entities.push_back(Of(c.kinds[i], static_cast<int>(i % 4), 1 + static_cast<int>(i / 4)));
        LevelGrid stage({4, 4}, entities);
        stage.Validate();
        EXPECT_EQ(stage.LevelType(), c.expected) << c.name;
    }
    // The two enumerators share one value, so a switch cannot have a case for each.
    EXPECT_EQ(LevelType::BossSleepy, LevelType::BossSticky);
}

// A sleepy boss is accepted beside a sticky one but throws when it stands alone. The first
// validation sets values that differ from what the second set of entities would give, so a partial
// update would show.
TEST(LevelGridValidation, SleepyBossAloneFailsAndKeepsEveryDerivedValue) {
    LevelGrid stage({3, 3}, {Block(0, 0, 2), Block(1, 0, 2), Of(EntityTypes::MathGate, 2, 2, 1)});
    stage.SetTutorial(std::vector<Direction>{Direction::Up});
    stage.Validate();
    // Copied, not kept as a pointer, so that the later comparison is against the old swipes even
    // if the stage's own list were changed.
    const auto swipes = *stage.Swipes();
    const int32_t hash = stage.HashCode();

    // Entities() hands out the stage's own list, so this replaces the content in place and nothing
    // is derived again until Validate.
    stage.Entities() = {Block(0, 0, 4), Of(EntityTypes::BossSleepy, 1, 1), Of(EntityTypes::Wall, 9, 9)};
    stage.SetTutorial(std::vector<Direction>{Direction::Left, Direction::Down});
    EXPECT_THROW(stage.Validate(), std::out_of_range);

    EXPECT_EQ(stage.LevelType(), LevelType::MathGate);
    EXPECT_EQ(stage.MinValue(), 2);
    EXPECT_EQ(stage.MaxValue(), 3);
    EXPECT_EQ(stage.HashCode(), hash);
    EXPECT_EQ(*stage.Swipes(), swipes);
    // Step 1 ran before the failure: the wall outside the board is gone.
    EXPECT_EQ(stage.Entities().size(), 2u);
}

// Two blocks of equal value v merge into one of v + 1, and the highest value is what repeated
// merging can reach. For 4, 1, 1, 2 the ones make a 2, the two 2s make a 3, and 3 and 4 do not
// merge, so the result stays 4. For 3, 3, 3 one pair makes a 4 and the third block is left over.
TEST(LevelGridValidation, MaxValueSimulatesMerging) {
    struct Case {
        std::vector<int> values;
        int minValue;
        int maxValue;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, 1, 3},
        {{1, 1, 2}, 1, 3},
        {{1, 3}, 1, 3},
        {{5}, 5, 5},
        {{2, 1, 1}, 1, 3},
        {{3, 3, 3}, 3, 4},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 1, 4},
        {{4, 1, 1, 2}, 1, 4},
    };
    for (const Case& c : cases) {
        LevelGrid stage({5, 5}, Blocks(c.values));
        stage.Validate();
        EXPECT_EQ(stage.MinValue(), c.minValue) << ::testing::PrintToString(c.values);
        EXPECT_EQ(stage.MaxValue(), c.maxValue) << ::testing::PrintToString(c.values);
    }
}

// A stage without blocks is reported in the log and does not throw. The highest value becomes -1,
// while the lowest keeps the 3 of the earlier validation, so the two can no longer be read as a
// range.
TEST(LevelGridValidation, StageWithoutBlocksLogsAndKeepsMinValue) {
    LevelGrid stage({4, 4}, {Block(0, 0, 3), Block(1, 0, 3)});
    stage.SetName("Level7/1");
    stage.Validate();
    ASSERT_EQ(stage.MinValue(), 3);

    stage.Entities() = {Of(EntityTypes::Wall, 1, 1)};
    // Created after the first validation, so the lines compared below come from the second one.
    TestSupport::LogCapture log;
    stage.Validate();
    EXPECT_EQ(stage.MaxValue(), -1);
    EXPECT_EQ(stage.MinValue(), 3);
    // The message carries the stage's name, which is why SetName was called above.
    EXPECT_EQ(log.lines, std::vector<std::string>{"关卡 Level7/1 contains no blocks"});
    // Validation went on past the message.
    EXPECT_EQ(stage.HashCode(), LevelGrid({4, 4}, {Of(EntityTypes::Wall, 1, 1)}).CalculateHash());
}

TEST(LevelGridValidation, DropsDescriptionsBeyondTheFarEdgesOnly) {
    // Negative positions stay: stored stages rely on it, and the builder skips them instead.
    LevelGrid stage({3, 2}, {Block(3, 0, 1), Block(0, 2, 1), Block(2, 1, 1), Of(EntityTypes::Wall, -1, 0),
                             Of(EntityTypes::Wall, 0, -1), Block(0, 0, 2), Of(EntityTypes::Key, 5, 5)});
    // Validate returns how many descriptions it dropped. On a board of 3 x 2 those are (3, 0), (0,
    // 2) and (5, 5), while (2, 1) is the last cell inside. The survivors keep their order, which
    // the hash depends on.
    EXPECT_EQ(stage.Validate(), 3);
    EXPECT_EQ(stage.Entities(),
              (std::vector<EntityDescription>{Block(2, 1, 1), Of(EntityTypes::Wall, -1, 0),
                                              Of(EntityTypes::Wall, 0, -1), Block(0, 0, 2)}));
}

// The words go in by group, not in list order: the size, then x, y and value of each block, then
// the position of the wall, then type, x, y and extra value of the lock and the key. The wall is
// listed between others here and the last block after the lock, so a hash taken in plain list
// order would not match.
TEST(LevelGridValidation, HashFollowsTheRecipe) {
    // Reference value computed with libxxhash directly: XXH3-128 over the little-endian words
    // 4,5 | 0,0,1, 3,4,2 | 1,1 | 5,2,2,0, 20,0,4,0, its 32-digit text hashed again, words folded by XOR.
    LevelGrid stage({4, 5}, {Block(0, 0, 1), Of(EntityTypes::Wall, 1, 1), Of(EntityTypes::Lock, 2, 2),
                             Block(3, 4, 2), Of(EntityTypes::Key, 0, 4)});
    stage.Validate();
    EXPECT_EQ(stage.HashCode(), 1805328857);
}

// Because blocks, walls and other entities are hashed as separate groups, moving an entity past
// one of another group changes nothing. Swapping two within the block group, or the lock with the
// key, gives a different hash. Board size and block values count too.
TEST(LevelGridValidation, HashDependsOnBlockOrderButNotOnWhereWallsAreListed) {
    const EntityDescription a = Block(0, 0, 1), b = Block(1, 0, 2), wall = Of(EntityTypes::Wall, 2, 2);
    const EntityDescription lock = Of(EntityTypes::Lock, 2, 0), key = Of(EntityTypes::Key, 0, 2);
    auto hash = [](std::vector<EntityDescription> entities) {
        return LevelGrid({3, 3}, std::move(entities)).CalculateHash();
    };
    const int32_t base = hash({a, b, wall});
    EXPECT_NE(hash({b, a, wall}), base);
    EXPECT_EQ(hash({wall, a, b}), base);
    EXPECT_EQ(hash({a, wall, b}), base);
    EXPECT_NE(hash({a, b, wall, lock, key}), hash({a, b, wall, key, lock}));
    EXPECT_EQ(hash({lock, a, key, wall, b}), hash({a, b, wall, lock, key}));
    EXPECT_NE(LevelGrid({3, 4}, {a, b, wall}).CalculateHash(), base);
    EXPECT_NE(hash({a, Block(1, 0, 3), wall}), base);
}

// Swipes() is null until a tutorial has been set and validated, so callers must ask TutorialNeeded
// or check the pointer first. An empty list is a different state from having no tutorial.
TEST(LevelGridValidation, TutorialFlagsAndSwipes) {
    LevelGrid stage({3, 3}, {Block(0, 0, 1)});
    stage.Validate();
    EXPECT_FALSE(stage.TutorialNeeded());
    EXPECT_EQ(stage.Swipes(), nullptr);

    stage.SetTutorial(
        std::vector<Direction>{Direction::Up, Direction::Left, Direction::Down, Direction::Right});
    stage.Validate();
    ASSERT_TRUE(stage.TutorialNeeded());
    // One vector per direction, in the order given. Up is +1 in y, so rows count upwards from the
    // bottom.
    EXPECT_EQ(*stage.Swipes(), (std::vector<Vector2Int>{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}));

    // Emptied afterwards: the flag stays set and the list is empty.
    stage.SetTutorial(std::vector<Direction>{});
    stage.Validate();
    EXPECT_TRUE(stage.TutorialNeeded());
    ASSERT_NE(stage.Swipes(), nullptr);
    EXPECT_TRUE(stage.Swipes()->empty());

    // A number outside the enumeration gives the zero vector and does not throw.
    EXPECT_EQ(LevelGrid::DirectionToVector(static_cast<Direction>(7)), Vector2Int(0, 0));
}

// The answers do not follow from the names: BossSticky counts as no boss here, and BossPaint is
// the one kind that forbids changing values.
TEST(LevelTypeExtensions, BossAndValueChangeQuestionsAndNames) {
    struct Case {
        LevelType type;
        const char* name;
        bool isBoss;
        bool allowValuesChange;
    };
    const Case cases[] = {
        {LevelType::Default, "Default", false, true},
        {LevelType::Magnet, "Magnet", false, true},
        {LevelType::MovingWall, "MovingWall", false, true},
        {LevelType::Lock, "Lock", false, true},
        {LevelType::MathGate, "MathGate", false, true},
        {LevelType::BossMergeTarget, "BossMergeTarget", true, true},
        {LevelType::BossPaint, "BossPaint", true, false},
        {LevelType::BossSticky, "BossSticky", false, true},
        {LevelType::Super, "Super", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelTypeExtensions::IsBoss(c.type), c.isBoss) << c.name;
        EXPECT_EQ(LevelTypeExtensions::AllowValuesChange(c.type), c.allowValuesChange) << c.name;
        EXPECT_EQ(LevelTypeExtensions::ToString(c.type), c.name);
        EXPECT_EQ(LevelTypeExtensions::FromString(c.name), c.type) << c.name;
    }
    // The old name is still read but not written back: "BossSleepy" becomes BossSticky, and
    // ToString has a single name for the shared value.
    EXPECT_EQ(LevelTypeExtensions::FromString("BossSleepy"), LevelType::BossSticky);
    EXPECT_EQ(LevelTypeExtensions::ToString(LevelType::BossSleepy), "BossSticky");
    // Unknown input does not throw in either direction. A number without a kind gives an empty
    // name, and a text that is not a full name, such as "Sleepy", gives no value.
    EXPECT_EQ(LevelTypeExtensions::ToString(static_cast<LevelType>(42)), "");
    EXPECT_EQ(LevelTypeExtensions::FromString("Sleepy"), std::nullopt);
}
