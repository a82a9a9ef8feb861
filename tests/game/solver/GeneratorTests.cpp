// The generator keeps only stages the game itself wins with the found solution, within the asked swipe
// range, never two that are the same board turned or flipped, and makes the same stages from the same
// seed.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelJson.h"
#include "game/core/map/LevelMutator.h"
#include "game/core/solver/Generator.h"

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Map::LevelMutator;
using CoreMechanic::Solver::GeneratedStage;
using CoreMechanic::Solver::GenerateOptions;
using CoreMechanic::Solver::Generator;

// Draws up to `count` stages from one fresh generator, so two calls with equal options start from
// the same seed. It stops at the first empty result and may return fewer than asked, which is why
// callers assert the size before they index or loop.
std::vector<GeneratedStage> Make(const GenerateOptions& options, int count) {
    Generator generator(options);
    std::vector<GeneratedStage> stages;
    for (int i = 0; i < count; ++i) {
        auto made = generator.Next();
        if (!made)
            break;
        stages.push_back(std::move(*made));
    }
    return stages;
}

TEST(Generator, KeepsStagesTheGameWinsWithinTheRange) {
    Engine::Log::SetEnabled(false);
    struct Case {
        const char* name;
        std::vector<EntityTypes> kinds;
    };
    const Case cases[] = {
        {"walls", {EntityTypes::Wall}},
        {"locks", {EntityTypes::Wall, EntityTypes::Lock}},
        {"gates and magnets", {EntityTypes::MathGate, EntityTypes::Magnet}},
        {"moving walls", {EntityTypes::MovingWall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenerateOptions options;
        options.size = {4, 4};
        options.kinds = c.kinds;
        options.minSwipes = 3;
        options.maxSwipes = 6;
        // All six stages of a case come from one generator, so the check for repeats below covers
        // stages it made in one run, not across cases.
        const auto stages = Make(options, 6);
        ASSERT_EQ(stages.size(), 6u);
        std::set<int32_t> canonical;
        for (const GeneratedStage& made : stages) {
            SCOPED_TRACE(CoreMechanic::Map::LevelJson::StageToJson(made.stage).dump());
            const size_t swipes = made.result.swipes.size();
            EXPECT_GE(swipes, 3u);
            EXPECT_LE(swipes, 6u);
            // The insert reports false when the hash is already in the set. Since the hash is
            // equal for turned, flipped and reordered boards, this catches a disguised repeat as
            // well as an exact one.
            EXPECT_TRUE(canonical.insert(made.canonicalHash).second);
            CoreMechanic::StageSimulator simulator;
            simulator.Start(made.stage);
            // The solution is a list of indexes into the direction table. All of it is replayed on
            // a new simulator, so the win is judged by the game and not by the solver that found
            // it.
            for (int direction : made.result.swipes)
                simulator.Swipe(Engine::kDirections[direction]);
            EXPECT_TRUE(simulator.Won());
        }
    }
    Engine::Log::SetEnabled(true);
}

TEST(Generator, SameSeedSameStages) {
    GenerateOptions options;
    options.size = {4, 5};
    options.seed = 77;
    const auto first = Make(options, 5);
    const auto again = Make(options, 5);
    // The seed is the one option that differs from the two runs above, so a different first stage
    // can come from nothing else.
    options.seed = 78;
    const auto other = Make(options, 5);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(again.size(), 5u);
    ASSERT_EQ(other.size(), 5u);
    // Both the boards and their solutions must agree at each position: the same stages in another
    // order would fail.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].stage.HashCode(), again[i].stage.HashCode());
        EXPECT_EQ(first[i].result.swipes, again[i].result.swipes);
    }
    EXPECT_NE(first[0].stage.HashCode(), other[0].stage.HashCode());
}

TEST(Generator, TurnedAndFlippedBoardsAreTheSameContent) {
    LevelGrid stage({3, 4}, {{EntityTypes::Block, {0, 0}, 1},
                             {EntityTypes::Block, {2, 1}, 1},
                             {EntityTypes::Wall, {1, 1}, 0},
                             {EntityTypes::Lock, {2, 3}, 0},
                             {EntityTypes::Key, {0, 3}, 0}});
    const int32_t hash = Generator::CanonicalHash(stage);
    // A quarter turn makes the 3x4 board 4x3, so the hash has to be independent of which side is
    // the width.
    LevelGrid turned = stage;
    LevelMutator::Rotate(turned, LevelMutator::Rotate90);
    LevelGrid flipped = stage;
    LevelMutator::Mirror(flipped, LevelMutator::ReflectVertical);
    LevelGrid reordered = stage;
    // Entries 0 and 1 are both blocks of value 1. Swapping them changes the order of the list and
    // nothing on the board, and the hash must not see it.
    std::swap(reordered.Entities()[0], reordered.Entities()[1]);
    EXPECT_EQ(Generator::CanonicalHash(turned), hash);
    EXPECT_EQ(Generator::CanonicalHash(flipped), hash);
    EXPECT_EQ(Generator::CanonicalHash(reordered), hash);

    LevelGrid moved = stage;
    // Entry 2 is the wall, moved from (1,1) to (1,2). Flipping the whole board top to bottom would
    // send it there too, but the other pieces stay put, so no turn or flip gives this board back
    // and the hash has to differ.
    moved.Entities()[2].position = {1, 2};
    EXPECT_NE(Generator::CanonicalHash(moved), hash);
}

TEST(Generator, BossesAreProvenUnderTheirRules) {
    Engine::Log::SetEnabled(false);
    struct Case {
        EntityTypes boss;
        CoreMechanic::Map::LevelType type;
    };
    // Merge-target boards are proven under a fresh game's generator state, the simulator's default.
    for (const Case& c :
         {Case{EntityTypes::BossPaint, CoreMechanic::Map::LevelType::BossPaint},
          Case{EntityTypes::BossSticky, CoreMechanic::Map::LevelType::BossSticky},
          Case{EntityTypes::BossMergeTarget, CoreMechanic::Map::LevelType::BossMergeTarget}}) {
        GenerateOptions options;
        options.size = {4, 4};
        options.kinds = {EntityTypes::Wall, c.boss};
        options.minSwipes = 2;
        // Merge-target stages are held to 4 swipes where the other two bosses may take 8.
        options.maxSwipes = c.boss == EntityTypes::BossMergeTarget ? 4 : 8;
        const auto stages = Make(options, 3);
        ASSERT_EQ(stages.size(), 3u);
        for (const GeneratedStage& made : stages) {
            // The type is derived from the stage's content, so this also shows that the requested
            // boss really ended up on the board.
            EXPECT_EQ(made.stage.LevelType(), c.type);
            // The game plays the stage under the boss's own rule set.
            CoreMechanic::StageSimulator simulator;
            simulator.Start(made.stage);
            for (int direction : made.result.swipes)
                simulator.Swipe(Engine::kDirections[direction]);
            EXPECT_TRUE(simulator.Won());
        }
    }
    Engine::Log::SetEnabled(true);
}

}  // namespace
