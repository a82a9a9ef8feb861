// The board kernel must end every swipe on the board the real swipe engine ends on: random boards of
// every kind and random swipe sequences are played through both, each under its stage's rule set
// (ordinary, paint boss, sticky boss), and compared after each swipe, the four-swipe expansion beside
// the single swipe. A few small cases pin the paint and sticky rules where the comparison would only
// say that both agree.

#include <array>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelJson.h"
#include "game/core/rules/PaintCallbacks.h"
#include "game/core/solver/BoardKernel.h"

#include "support/StageText.h"

namespace {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::EntityDescription;
using CoreMechanic::Map::LevelGrid;
using CoreMechanic::Solver::BoardKernel;
using CoreMechanic::Solver::KernelRules;
using CoreMechanic::Solver::KernelState;

std::string Describe(const LevelGrid& stage) {
    return CoreMechanic::Map::LevelJson::StageToJson(stage).dump();
}

std::string KernelBoard(const KernelState& state) {
    std::ostringstream text;
    for (int i = 0; i < state.count; ++i) {
        const auto& piece = state.pieces[static_cast<size_t>(i)];
        text << CoreMechanic::Entities::ToString(piece.Type()) << "(" << int(piece.x) << "," << int(piece.y)
             << ")=" << piece.value << " ";
    }
    return text.str();
}

// The cells still to paint, as the paint rule set and as the kernel see them ("" off paint stages).
std::string Unpainted(const BoardKernel& kernel, const KernelState& state) {
    std::string cells;
    if (kernel.Rules() != KernelRules::Paint)
        return cells;
    for (int32_t y = 0; y < kernel.Height(); ++y) {
        for (int32_t x = 0; x < kernel.Width(); ++x)
            cells += kernel.IsUnpainted(state, x, y) ? '.' : '#';
    }
    return cells;
}

std::string Unpainted(const CoreMechanic::StageSimulator& simulator) {
    std::string cells;
    const auto* paint = dynamic_cast<const CoreMechanic::PaintCallbacks*>(&simulator.Rules());
    if (!paint)
        return cells;
    for (int32_t area : paint->PaintedAreas())
        cells += area == CoreMechanic::PaintCallbacks::kUnpainted ? '.' : '#';
    return cells;
}

std::string EngineBoard(const CoreMechanic::StageSimulator& simulator) {
    std::ostringstream text;
    for (const auto& piece : simulator.Pieces()) {
        text << CoreMechanic::Entities::ToString(piece.type) << "(" << piece.position.x << ","
             << piece.position.y << ")=" << piece.value << " ";
    }
    return text.str();
}

// A board of every kind; now and then two pieces share a cell from the start. `boss` is added on top
// (None for no boss), and the stage's kind, which picks the rule set, is derived from its content.
LevelGrid RandomStage(std::mt19937& random, EntityTypes boss) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int width = pick(2, 6);
    const int height = pick(2, 6);
    const bool overlaps = pick(0, 9) == 0;
    std::vector<Engine::Vector2Int> cells;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            cells.push_back({x, y});
    }
    std::shuffle(cells.begin(), cells.end(), random);
    const int count = pick(2, std::min<int>(static_cast<int>(cells.size()), 14));
    static constexpr struct {
        EntityTypes type;
        int weight;
    } kKinds[] = {
        {EntityTypes::Block, 40},    {EntityTypes::Wall, 14},      {EntityTypes::MovingWall, 6},
        {EntityTypes::Lock, 7},      {EntityTypes::Key, 7},        {EntityTypes::MathGate, 7},
        {EntityTypes::Magnet, 7},    {EntityTypes::BossSticky, 5}, {EntityTypes::BossSleepy, 4},
        {EntityTypes::BossPaint, 2},
    };
    int total = 0;
    for (const auto& kind : kKinds)
        total += kind.weight;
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
        const Engine::Vector2Int cell =
            overlaps ? cells[static_cast<size_t>(pick(0, static_cast<int>(cells.size()) - 1))]
                     : cells[static_cast<size_t>(i)];
        int32_t value = 0;
        if (type == EntityTypes::Block)
            value = pick(1, 3);
        else if (type == EntityTypes::MathGate)
            value = pick(0, 3);
        entities.push_back({type, type == EntityTypes::BossPaint ? Engine::Vector2Int{-1, -1} : cell, value});
    }
    if (boss == EntityTypes::BossPaint)
        entities.push_back({boss, {-1, -1}, 0});
    else if (boss == EntityTypes::BossSticky)
        entities.insert(entities.begin() + pick(0, static_cast<int>(entities.size())),
                        {boss, cells[static_cast<size_t>(pick(0, static_cast<int>(cells.size()) - 1))], 0});
    LevelGrid stage({width, height}, entities);
    try {
        stage.Validate();
    } catch (const std::out_of_range&) {
        // A lone sleepy boss has no kind of its own; the stage stays an ordinary one.
    }
    return stage;
}

// Ordinary and special boards under the default rule set, paint and sticky bosses under theirs, in
// turn; on paint stages the cells still to paint are compared too.
TEST(BoardKernel, EndsEverySwipeOnTheBoardOfTheSwipeEngine) {
    Engine::Log::SetEnabled(false);
    std::mt19937 random(20261224);
    CoreMechanic::StageSimulator simulator;
    int swipes = 0;
    int bosses[3] = {};
    static constexpr EntityTypes kBosses[] = {EntityTypes::None, EntityTypes::BossPaint,
                                              EntityTypes::BossSticky};
    for (int board = 0; board < 2100; ++board) {
        const LevelGrid stage = RandomStage(random, kBosses[board % 3]);
        SCOPED_TRACE(Describe(stage));
        const BoardKernel kernel(stage);
        ++bosses[static_cast<int>(kernel.Rules())];
        KernelState state = kernel.Start();
        simulator.Start(stage);
        ASSERT_EQ(KernelBoard(state), EngineBoard(simulator));
        for (int swipe = 0; swipe < 10 && !simulator.Won(); ++swipe) {
            const int direction = std::uniform_int_distribution<int>(0, 3)(random);
            SCOPED_TRACE("swipe " + std::to_string(swipe) + " direction " + std::to_string(direction));
            const auto expected = simulator.Swipe(Engine::kDirections[direction]);
            // The search's expansion of the board must reach what the single swipe reaches.
            std::array<KernelState, 4> each;
            std::array<CoreMechanic::Solver::KernelSwipe, 4> eachReports;
            kernel.SwipeEach(state, each, eachReports);
            const auto actual = kernel.Swipe(state, direction);
            ++swipes;
            ASSERT_EQ(KernelBoard(state), EngineBoard(simulator));
            const auto& reached = each[static_cast<size_t>(direction)];
            ASSERT_EQ(KernelBoard(reached), KernelBoard(state));
            ASSERT_EQ(Unpainted(kernel, reached), Unpainted(kernel, state));
            ASSERT_EQ(reached.won, state.won);
            ASSERT_EQ(eachReports[static_cast<size_t>(direction)].moved, actual.moved);
            ASSERT_EQ(eachReports[static_cast<size_t>(direction)].steps, actual.steps);
            ASSERT_EQ(eachReports[static_cast<size_t>(direction)].merges, actual.merges);
            ASSERT_EQ(Unpainted(kernel, state), Unpainted(simulator));
            ASSERT_EQ(actual.moved, expected.moved);
            ASSERT_EQ(actual.steps, expected.steps);
            ASSERT_EQ(actual.merges, expected.merges);
            ASSERT_EQ(state.won, simulator.Won());
        }
    }
    Engine::Log::SetEnabled(true);
    EXPECT_GT(swipes, 8000);
    EXPECT_GT(bosses[static_cast<int>(KernelRules::Paint)], 500);
    EXPECT_GT(bosses[static_cast<int>(KernelRules::Sticky)], 500);
}

TEST(BoardKernel, PaintsTheCellsABlockSlidesOverWhileItsPaintLasts) {
    // A block of value 2 slides right over three unpainted cells: two are painted, then it is dry.
    const LevelGrid stage = TestSupport::StageFromText(R"({"size":{"x":4,"y":2},"entities":[
        {"type":"BossPaint","position":{"x":-1,"y":-1}},
        {"type":"Block","position":{"x":0,"y":0},"extraValue":2},
        {"type":"Wall","position":{"x":0,"y":1}}]})");
    const BoardKernel kernel(stage, KernelRules::Paint);
    KernelState state = kernel.Start();
    EXPECT_FALSE(kernel.IsUnpainted(state, 0, 0));  // the start cell
    EXPECT_FALSE(kernel.IsUnpainted(state, 0, 1));  // a wall's cell never needs paint
    EXPECT_TRUE(kernel.Swipe(state, 1).moved);
    EXPECT_FALSE(kernel.IsUnpainted(state, 1, 0));
    EXPECT_FALSE(kernel.IsUnpainted(state, 2, 0));
    EXPECT_TRUE(kernel.IsUnpainted(state, 3, 0));
    EXPECT_EQ(state.pieces[1].value, 0);
    EXPECT_FALSE(state.won);
}

TEST(BoardKernel, PaintStageIsWonWhenEveryCellIsPainted) {
    const LevelGrid stage = TestSupport::StageFromText(R"({"size":{"x":3,"y":2},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":2},
        {"type":"Block","position":{"x":0,"y":1},"extraValue":2},
        {"type":"BossPaint","position":{"x":-1,"y":-1}}]})");
    const BoardKernel kernel(stage, KernelRules::Paint);
    KernelState state = kernel.Start();
    kernel.Swipe(state, 1);
    // Two blocks are left, yet the floor is painted: the paint rule set ends the stage.
    EXPECT_TRUE(state.won);
    EXPECT_EQ(state.Blocks(), 2);
}

TEST(BoardKernel, StickyBossHoldsItsNeighbours) {
    struct Case {
        const char* name;
        const char* stage;
        int direction;
        std::vector<std::pair<int, int>> cells;  // where the pieces end, in board order
    };
    const Case cases[] = {
        // The boss is stopped by the wall on its left; the block above it stays with it.
        {"blocked boss keeps the block above",
         R"({"size":{"x":4,"y":3},"entities":[
            {"type":"Wall","position":{"x":0,"y":1}},{"type":"BossSticky","position":{"x":1,"y":1}},
            {"type":"Block","position":{"x":1,"y":2},"extraValue":1}]})",
         3,
         {{0, 1}, {1, 1}, {1, 2}}},
        // Sliding side by side nothing sticks until the edge stops both.
        {"free slide together",
         R"({"size":{"x":4,"y":2},"entities":[
            {"type":"BossSticky","position":{"x":0,"y":0}},{"type":"Block","position":{"x":0,"y":1},"extraValue":1}]})",
         1,
         {{3, 0}, {3, 1}}},
        // A block sliding along the row above a stopped boss stops on the cell beside it.
        {"passing block is caught",
         R"({"size":{"x":4,"y":2},"entities":[
            {"type":"BossSticky","position":{"x":2,"y":0}},{"type":"Wall","position":{"x":3,"y":0}},
            {"type":"Block","position":{"x":0,"y":1},"extraValue":1}]})",
         1,
         {{2, 0}, {3, 0}, {2, 1}}},
        // A gate beside the boss is no neighbour: it does not hold the boss back.
        {"gate is no neighbour",
         R"({"size":{"x":3,"y":2},"entities":[
            {"type":"BossSticky","position":{"x":0,"y":0}},
            {"type":"MathGate","position":{"x":0,"y":1},"extraValue":1}]})",
         1,
         {{2, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardKernel kernel(TestSupport::StageFromText(c.stage), KernelRules::Sticky);
        KernelState state = kernel.Start();
        kernel.Swipe(state, c.direction);
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < state.count; ++i)
            cells.emplace_back(state.pieces[static_cast<size_t>(i)].x,
                               state.pieces[static_cast<size_t>(i)].y);
        EXPECT_EQ(cells, c.cells);
    }
}

TEST(BoardKernel, RefusesBoardsItDoesNotCover) {
    EXPECT_THROW(BoardKernel(TestSupport::StageFromText(R"({"size":{"x":3,"y":3},"entities":[
        {"type":"BossMergeTarget","position":{"x":-1,"y":-1},"extraValue":5},
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1}]})")),
                 std::invalid_argument);
    EXPECT_THROW(BoardKernel(TestSupport::StageFromText(R"({"size":{"x":12,"y":3},"entities":[]})")),
                 std::invalid_argument);
}

TEST(BoardKernel, StateHashFollowsTheBoard) {
    const LevelGrid stage = TestSupport::StageFromText(R"({"size":{"x":3,"y":3},"entities":[
        {"type":"Block","position":{"x":0,"y":0},"extraValue":1},
        {"type":"Block","position":{"x":2,"y":2},"extraValue":2}]})");
    const BoardKernel kernel(stage);
    KernelState up = kernel.Start();
    kernel.Swipe(up, 0);
    KernelState again = kernel.Start();
    kernel.Swipe(again, 0);
    KernelState right = kernel.Start();
    kernel.Swipe(right, 1);
    EXPECT_EQ(up, again);
    EXPECT_EQ(up.Hash(), again.Hash());
    EXPECT_NE(up.Hash(), right.Hash());
    EXPECT_NE(up.Hash(), kernel.Start().Hash());
}

}  // namespace
