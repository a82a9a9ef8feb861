// What each kind answers to each mover, the level kind each entity kind introduces, and the gate label.

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"

#include "game/core/board/Block.h"
#include "game/core/board/EntityTypesExtensions.h"
#include "game/core/board/Magnet.h"
#include "game/core/board/MathGate.h"
#include "game/core/board/ParticleEmitter.h"

#include "BoardHarness.h"

namespace BoardTests {
namespace {

using CoreMechanic::Entities::CollisionStrategy;
using CoreMechanic::Entities::Entity;
using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Entities::PenetrationStrategy;
using CoreMechanic::Map::LevelType;

// One pair of pieces. The standing piece is the one that is asked, and the mover is only its
// argument, so swapping the two names is a different case.
struct AnswerCase {
    const char* standing;  // a kind's template name, or "Block2"/"Block3"
    const char* mover;
    CollisionStrategy blocking;
    // The penetration answer cast to its underlying integer. It is 0 for each pair that stops, but
    // also for some pairs that are let in, such as a key entering a gate.
    int32_t penetration;
};

// Turns a name from the table into a live piece. Only a name that starts with "Block" carries a
// value: "Block3" leaves "3" after the first five characters and gives a block of value 3. A bare
// "Block" would make std::stoi throw, so a block in the table needs its number.
std::shared_ptr<Entity> Make(BoardHarness& board, const std::string& name) {
    if (name.rfind("Block", 0) == 0) {
        auto block = board.templates.Instantiate("Block")->GetComponent<CoreMechanic::Entities::Block>();
        block->SetValue(std::stoi(name.substr(5)));
        return block;
    }
    // The lookup by the base type serves every other kind, so a new row needs no change here as
    // long as its name is that of a template.
    return board.templates.Instantiate(name)->GetComponent<Entity>();
}

// GoogleTest finds this overload through the type's namespace and prints "Block3 into Block2" for
// a failing case instead of raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.mover << " into " << c.standing;
}

class EntityAnswers : public testing::TestWithParam<AnswerCase> {};

// Both pieces come straight from the templates and no stage is played, so cells, neighbours and
// swipes cannot influence the answers.
TEST_P(EntityAnswers, DependOnlyOnTheMoversKindAndValue) {
    const AnswerCase& c = GetParam();
    BoardHarness board;
    std::shared_ptr<Entity> standing = Make(board, c.standing);
    std::shared_ptr<Entity> mover = Make(board, c.mover);
    EXPECT_EQ(standing->OnBlocking(*mover), c.blocking);
    // Asked even when the blocking answer is Stop, so the table also pins what a piece says to a
    // mover that should not get in.
    EXPECT_EQ(static_cast<int32_t>(standing->OnPenetrated(*mover)), c.penetration);
}

// Short names for the table below; None means that the standing piece does not hold the mover
// back.
constexpr CollisionStrategy kLetIn = CollisionStrategy::None;
constexpr CollisionStrategy kStop = CollisionStrategy::Stop;

INSTANTIATE_TEST_SUITE_P(
    Board, EntityAnswers,
    testing::Values(AnswerCase{"Block2", "Block2", kLetIn, 18}, AnswerCase{"Block2", "Block3", kStop, 0},
                    AnswerCase{"Block2", "Key", kStop, 0}, AnswerCase{"Block2", "MovingWall", kStop, 0},
                    AnswerCase{"Block2", "BossSticky", kStop, 0}, AnswerCase{"Wall", "Block2", kStop, 0},
                    AnswerCase{"Wall", "Key", kStop, 0}, AnswerCase{"Lock", "Key", kLetIn, 24},
                    AnswerCase{"Lock", "Block2", kStop, 0}, AnswerCase{"Lock", "MovingWall", kStop, 0},
                    AnswerCase{"Magnet", "Block2", kLetIn, 20}, AnswerCase{"Magnet", "Key", kLetIn, 20},
                    AnswerCase{"Magnet", "MovingWall", kLetIn, 20},
                    AnswerCase{"MathGate", "Block2", kLetIn, 48}, AnswerCase{"MathGate", "Key", kLetIn, 0},
                    AnswerCase{"MovingWall", "Block2", kStop, 0}, AnswerCase{"Key", "Block2", kStop, 0},
                    AnswerCase{"BossSticky", "Block3", kStop, 0}, AnswerCase{"BossSticky", "Key", kStop, 0},
                    AnswerCase{"BossMergeTarget", "Block2", kLetIn, 0},
                    AnswerCase{"BossPaint", "Key", kLetIn, 0}, AnswerCase{"BossSleepy", "Block2", kLetIn, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) {
        // GoogleTest needs unique names made of letters, digits and underscores. The pair itself
        // is the name, as in "Lock_Key", so listing the same pair twice would clash.
        return std::string(info.param.standing) + "_" + info.param.mover;
    });

TEST(EntityAnswers, MagnetSwitchesItsParticlesWhenEntered) {
    BoardHarness board;
    auto magnet = board.templates.Instantiate("Magnet")->GetComponent<CoreMechanic::Entities::Magnet>();
    std::shared_ptr<Entity> key = Make(board, "Key");
    // The starting state is asserted first; without it the checks after the entry could pass on a
    // magnet that never switched.
    ASSERT_TRUE(magnet->idleParticles->IsPlaying());
    ASSERT_FALSE(magnet->activeParticles->IsPlaying());
    magnet->OnPenetrated(*key);
    EXPECT_FALSE(magnet->idleParticles->IsPlaying());
    EXPECT_TRUE(magnet->activeParticles->IsPlaying());
}

TEST(EntityAnswers, LockPlaysItsEffectAtItsPositionWhenAKeyEnters) {
    BoardHarness board;
    std::shared_ptr<Entity> lock = Make(board, "Lock");
    // The position is set before anything enters, because the effect is expected to start where
    // the lock stands at that moment.
    lock->Transform().SetPosition({2, 0, 3});
    // A block must not trigger the effect, so it goes first, while the list of played effects is
    // still empty. The temporary piece lives until the end of the statement, which keeps the
    // reference valid during the call.
    lock->OnPenetrated(*Make(board, "Block2"));
    EXPECT_TRUE(board.effects.PlayedEffects().empty());
    lock->OnPenetrated(*Make(board, "Key"));
    ASSERT_EQ(board.effects.PlayedEffects().size(), 1u);
    // The effect hangs on no parent, so it has to carry the lock's position itself.
    EXPECT_EQ(board.effects.PlayedEffects()[0].parent, nullptr);
    EXPECT_EQ(board.effects.PlayedEffects()[0].position, Engine::Vector3(2, 0, 3));
}

TEST(MathGateLabel, ShowsPlusAndTheValue) {
    BoardHarness board;
    auto gate = board.templates.Instantiate("MathGate")->GetComponent<CoreMechanic::Entities::MathGate>();
    // Zero is the edge case: the label still gets its plus sign.
    gate->SetValue(0);
    EXPECT_EQ(gate->text->Text(), "+0");
    gate->SetValue(3);
    EXPECT_EQ(gate->text->Text(), "+3");
    EXPECT_EQ(gate->Value(), 3);
}

TEST(EntityTypesExtensions, ToLevelType) {
    using CoreMechanic::Entities::EntityTypesExtensions;
    // The mapping is not one to one. A key and a lock both lead to the Lock level, the sleepy boss
    // shares the sticky boss's level, and None, walls and blocks introduce nothing of their own
    // and fall to Default.
    const std::pair<EntityTypes, LevelType> cases[] = {
        {EntityTypes::None, LevelType::Default},
        {EntityTypes::Wall, LevelType::Default},
        {EntityTypes::Block, LevelType::Default},
        {EntityTypes::Magnet, LevelType::Magnet},
        {EntityTypes::MovingWall, LevelType::MovingWall},
        {EntityTypes::Lock, LevelType::Lock},
        {EntityTypes::Key, LevelType::Lock},
        {EntityTypes::MathGate, LevelType::MathGate},
        {EntityTypes::BossMergeTarget, LevelType::BossMergeTarget},
        {EntityTypes::BossPaint, LevelType::BossPaint},
        {EntityTypes::BossSticky, LevelType::BossSticky},
        {EntityTypes::BossSleepy, LevelType::BossSticky},
    };
    // All rows run in one test, so the kind's name is added to the message to tell which row
    // failed.
    for (const auto& [type, level] : cases)
        EXPECT_EQ(EntityTypesExtensions::ToLevelType(type), level) << CoreMechanic::Entities::ToString(type);
}

}  // namespace
}  // namespace BoardTests
