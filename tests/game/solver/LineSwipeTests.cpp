// The line-at-a-time slide must end every swipe where the step-by-step swipe ends it (which the board
// kernel's tests hold to the real swipe engine): random boards of the kinds the slide covers, up to the
// largest board the kernel holds, played for many swipes under the base and the paint rules, state and
// report compared after every swipe. Small values make equal blocks meet often (chains of merges, a
// block stopping in front of one its painting made unequal), and packed boards put movers in lockstep.

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/map/LevelGrid.h"
#include "game/core/solver/BoardKernel.h"
#include "game/core/solver/LineSwipe.h"
#include "game/core/solver/StepSwipe.h"

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::KernelRules;
using CoreMechanic::Solver::KernelState;
using CoreMechanic::Solver::KernelSwipe;

std::string Board(const KernelState& state) {
    std::ostringstream text;
    for (int i = 0; i < state.count; ++i) {
        const auto& piece = state.pieces[static_cast<size_t>(i)];
        text << CoreMechanic::Entities::ToString(piece.Type()) << "(" << int(piece.x) << "," << int(piece.y)
             << ")=" << piece.value << " ";
    }
    text << "painted " << state.painted[0] << "," << state.painted[1];
    return text.str();
}

// A board of the covered kinds, each piece on a cell of its own, sides 1 to 11 and at most 128 cells.
LevelGrid RandomStage(std::mt19937& random, bool paint) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int width = pick(1, 11);
    int height = pick(1, 11);
    while (width * height > KernelState::kMaxCells)
        --height;
    std::vector<Engine::Vector2Int> cells;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            cells.push_back({x, y});
    }
    std::shuffle(cells.begin(), cells.end(), random);
    const int most = std::min<int>(static_cast<int>(cells.size()), KernelState::kMaxPieces - 1);
    const int count = pick(1, most);
    static constexpr struct {
        EntityTypes type;
        int weight;
    } kKinds[] = {
        {EntityTypes::Block, 50}, {EntityTypes::Wall, 12},      {EntityTypes::MovingWall, 5},
        {EntityTypes::Lock, 6},   {EntityTypes::Key, 6},        {EntityTypes::MathGate, 7},
        {EntityTypes::Magnet, 6}, {EntityTypes::BossSticky, 3},
    };
    int total = 0;
    for (const auto& kind : kKinds)
        total += kind.weight;
    const int highest = pick(1, 4);
    std::vector<EntityDescription> entities;
    for (int i = 0; i < count; ++i) {
        int roll = pick(0, total - 1);
        EntityTypes type = EntityTypes::Block;
        for (const auto& kind : kKinds) {
            if (roll < kind.weight) {
                type = kind.type;
                break;
            }
            roll -= kind.weight;
        }
        int32_t value = 0;
        if (type == EntityTypes::Block)
            value = pick(paint ? 0 : 1, highest);
        else if (type == EntityTypes::MathGate)
            value = pick(-1, 2);
        entities.push_back({type, cells[static_cast<size_t>(i)], value});
    }
    if (paint)
        entities.insert(entities.begin() + pick(0, static_cast<int>(entities.size())),
                        {EntityTypes::BossPaint, {-1, -1}, 0});
    return LevelGrid({width, height}, entities);
}

TEST(LineSwipe, EndsEverySwipeWhereTheStepByStepSwipeEndsIt) {
    std::mt19937 random(20270103);
    int covered = 0;
    int stepped = 0;
    int merges = 0;
    for (int board = 0; board < 4000; ++board) {
        const bool paint = board % 2 == 1;
        const LevelGrid stage = RandomStage(random, paint);
        const BoardKernel kernel(stage, paint ? KernelRules::Paint : KernelRules::Base);
        KernelState slid = kernel.Start();
        KernelState stepwise = slid;
        SCOPED_TRACE("board " + std::to_string(board) + ": " + std::to_string(kernel.Width()) + "x" +
                     std::to_string(kernel.Height()) + " " + Board(slid));
        for (int swipe = 0; swipe < 24; ++swipe) {
            const int direction = std::uniform_int_distribution<int>(0, 3)(random);
            SCOPED_TRACE("swipe " + std::to_string(swipe) + " direction " + std::to_string(direction));
            const KernelRules rules = kernel.Rules();
            const KernelSwipe expected =
                CoreMechanic::Solver::StepSwipe(stepwise, kernel.Width(), kernel.Height(), rules, direction);
            const KernelState before = slid;
            KernelSwipe actual;
            if (CoreMechanic::Solver::LineSwipe(slid, kernel.Width(), kernel.Height(), paint, direction,
                                                actual)) {
                ++covered;
            } else {
                // Not covered (a key or a moving wall left on a gate): the state must be untouched.
                ASSERT_EQ(Board(slid), Board(before));
                actual =
                    CoreMechanic::Solver::StepSwipe(slid, kernel.Width(), kernel.Height(), rules, direction);
                ++stepped;
            }
            ASSERT_EQ(Board(slid), Board(stepwise));
            ASSERT_EQ(actual.moved, expected.moved);
            ASSERT_EQ(actual.steps, expected.steps);
            ASSERT_EQ(actual.merges, expected.merges);
            merges += actual.merges;
        }
    }
    EXPECT_GT(covered, 80000);
    EXPECT_GT(merges, 10000);
    EXPECT_GT(stepped, 0);
}

}  // namespace
