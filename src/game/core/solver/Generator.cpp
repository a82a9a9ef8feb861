/*
 * Makes random stages and keeps those a solver can win within the wanted number of swipes. Next
 * draws a board with RandomStage, drops it if its canonical hash is already taken, solves it, and
 * records the hash of a board it accepts. Avoid adds existing stages to the same set beforehand.
 * All draws come from one seeded generator, so adding, removing or reordering a draw changes the
 * boards that follow for a given seed.
 */
#include "game/core/solver/Generator.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "game/core/helpers/StageSimulator.h"
#include "game/core/map/LevelMutator.h"
#include "game/core/solver/SeededSolver.h"

namespace CoreMechanic::Solver {

using Entities::EntityTypes;
using Map::EntityDescription;
using Map::LevelGrid;
using Map::LevelMutator;

namespace {

bool Has(const std::vector<EntityTypes>& kinds, EntityTypes kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

Generator::Generator(GenerateOptions options) : _options(std::move(options)) {
    // Reads from _options, because the parameter has been moved from.
    const Engine::Vector2Int size = _options.size;
    if (size.x < 2 || size.y < 2 || size.x > BoardKernel::kMaxSide || size.y > BoardKernel::kMaxSide ||
        size.x * size.y > KernelState::kMaxCells)
        throw std::invalid_argument("boards from 2x2 to " + std::to_string(BoardKernel::kMaxSide) + "x" +
                                    std::to_string(BoardKernel::kMaxSide) + " can be generated");
    if (_options.minSwipes < 1 || _options.maxSwipes < _options.minSwipes)
        throw std::invalid_argument("the swipe range must be 1 <= min <= max");
    if (_options.minBlocks < 1 || _options.maxBlocks < _options.minBlocks)
        throw std::invalid_argument("the block range must be 1 <= min <= max");
    _random.InitState(_options.seed);
}

void Generator::Avoid(const LevelGrid& stage) {
    _taken.insert(CanonicalHash(stage));
}

// Gives a board and its turned or mirrored copies one number: the smallest hash over the eight
// symmetries of a rectangle's grid. Different boards can share a 32-bit hash, in which case the
// later one is treated as taken.
int32_t Generator::CanonicalHash(const LevelGrid& stage) {
    using Map = LevelMutator::PositionMap;
    static constexpr struct {
        Map rotate;
        Map mirror;
    } kVariants[] = {
        {nullptr, nullptr},
        {LevelMutator::Rotate90, nullptr},
        {LevelMutator::Rotate180, nullptr},
        {LevelMutator::Rotate270, nullptr},
        {nullptr, LevelMutator::ReflectHorizontal},
        {nullptr, LevelMutator::ReflectVertical},
        {LevelMutator::Rotate90, LevelMutator::ReflectHorizontal},
        {LevelMutator::Rotate90, LevelMutator::ReflectVertical},
    };
    int32_t smallest = 0;
    bool first = true;
    for (const auto& variant : kVariants) {
        LevelGrid copy = stage;
        if (variant.rotate)
            LevelMutator::Rotate(copy, variant.rotate);
        if (variant.mirror)
            LevelMutator::Mirror(copy, variant.mirror);
        // Entity order must not count, so each copy is put into one fixed order before hashing.
        std::sort(copy.Entities().begin(), copy.Entities().end(),
                  [](const EntityDescription& a, const EntityDescription& b) {
                      return std::make_tuple(a.type, a.position.x, a.position.y, a.extraValue) <
                             std::make_tuple(b.type, b.position.x, b.position.y, b.extraValue);
                  });
        const int32_t hash = copy.CalculateHash();
        // The `first` flag is needed because the initial 0 would otherwise beat every positive
        // hash.
        if (first || hash < smallest)
            smallest = hash;
        first = false;
    }
    return smallest;
}

std::vector<int32_t> Generator::BlockValues(int32_t count) {
    // Split one block into halves until there are `count`: the values always merge back into one.
    int32_t depth = 0;
    // Finds how many rounds of halving give at least `count` blocks: 3 for a count of 5, since 4 <
    // 5 <= 8.
    while ((1 << depth) < count)
        ++depth;
    int32_t top = depth + 1 + _random.Range(0, 3);
    // One split lowers the top by one, hence maxValue + 1. The cap yields to depth + 1, below
    // which the splits could run out: for three blocks and a maxValue of 2, the top is 3 and
    // splits into 2, 2 and then 2, 1, 1.
    if (_options.maxValue > 0)
        top = std::min(top, std::max(_options.maxValue + 1, depth + 1));
    std::vector<int32_t> values = {top};
    while (static_cast<int32_t>(values.size()) < count) {
        std::vector<size_t> splittable;
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] > 1)
                splittable.push_back(i);
        }
        // `splittable` cannot be empty here: with a top of at least depth + 1, the values all
        // reach 1 only once there are 2^depth or more of them, which is at least `count`.
        const size_t pick =
            splittable[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(splittable.size())))];
        values[pick] -= 1;
        values.push_back(values[pick]);
    }
    // Shuffles the values, as splitting leaves them in a telling order.
    for (size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(i)))]);
    return values;
}

LevelGrid Generator::RandomStage() {
    const Engine::Vector2Int size = _options.size;
    std::vector<Engine::Vector2Int> cells;
    for (int32_t y = 0; y < size.y; ++y) {
        for (int32_t x = 0; x < size.x; ++x)
            cells.push_back({x, y});
    }
    size_t used = 0;
    const auto take = [&]() -> Engine::Vector2Int {
        // The first `used` cells are taken and the rest are free, so swapping the pick forward
        // prevents placing two entities on one cell. At least one free cell must be left.
        const int32_t pick = _random.Range(static_cast<int32_t>(used), static_cast<int32_t>(cells.size()));
        std::swap(cells[used], cells[static_cast<size_t>(pick)]);
        return cells[used++];
    };
    const int32_t cellCount = size.x * size.y;
    const auto& kinds = _options.kinds;
    const bool paint = Has(kinds, EntityTypes::BossPaint);

    std::vector<EntityDescription> blocks;
    std::vector<EntityDescription> others;
    if (paint) {
        const int32_t count = _random.Range(1, 4);
        for (int32_t i = 0; i < count; ++i)
            blocks.push_back({EntityTypes::Block, take(), 1});
        others.push_back({EntityTypes::BossPaint, {-1, -1}, 0});
    } else {
        const int32_t count = _random.Range(_options.minBlocks, _options.maxBlocks + 1);
        for (int32_t value : BlockValues(count))
            blocks.push_back({EntityTypes::Block, take(), value});
    }
    if (Has(kinds, EntityTypes::Wall)) {
        const int32_t walls = _random.Range(0, std::max(1, cellCount / 4) + 1);
        // Stops while two cells are still free, so walls cannot fill the board.
        for (int32_t i = 0; i < walls && used + 2 < cells.size(); ++i)
            others.push_back({EntityTypes::Wall, take(), 0});
    }
    // Must run while `used` counts only blocks and walls, whose cells start painted; entities
    // placed later stand on cells that still need paint. On 5x5 with two blocks and four walls, 19
    // cells remain, and the blocks end up with 19 to 21 paint in total, including the 1 each began
    // with.
    if (paint) {
        // About as much paint as there are cells to paint, shared among the rollers.
        int32_t paintLeft = static_cast<int32_t>(cells.size() - used) + _random.Range(0, 3) -
                            static_cast<int32_t>(blocks.size());
        while (paintLeft-- > 0)
            blocks[static_cast<size_t>(_random.Range(0, static_cast<int32_t>(blocks.size())))].extraValue +=
                1;
    }
    const auto some = [&](EntityTypes type, int32_t most) {
        const int32_t count = _random.Range(1, most + 1);
        for (int32_t i = 0; i < count && used < cells.size(); ++i)
            others.push_back({type, take(), 0});
        // Returns the number drawn, which may exceed the number placed on a full board.
        return count;
    };
    if (Has(kinds, EntityTypes::Magnet))
        some(EntityTypes::Magnet, 2);
    if (Has(kinds, EntityTypes::MovingWall))
        some(EntityTypes::MovingWall, 2);
    // Asking for either kind brings both, with a key for each lock as far as cells allow.
    if (Has(kinds, EntityTypes::Lock) || Has(kinds, EntityTypes::Key)) {
        const int32_t locks = some(EntityTypes::Lock, 2);
        for (int32_t i = 0; i < locks && used < cells.size(); ++i)
            others.push_back({EntityTypes::Key, take(), 0});
    }
    if (Has(kinds, EntityTypes::BossSticky))
        some(EntityTypes::BossSticky, 1);
    if (Has(kinds, EntityTypes::BossMergeTarget) && !paint) {
        // The value the blocks merge into, or one more, which only the drops can bring.
        int32_t top = 0;
        for (const EntityDescription& block : blocks)
            top = std::max(top, block.extraValue);
        int32_t total = 0;
        // A block of value v weighs 2^v, as two of them merge into v + 1. Values 3, 2, 2 weigh 8 +
        // 4 + 4 = 16, so `top` rises to 4 and the target is 4 or 5. The limit of 20 keeps the
        // shift within range.
        for (const EntityDescription& block : blocks)
            total += 1 << std::min(block.extraValue, 20);
        while ((1 << top) < total)
            ++top;
        others.insert(others.begin(), {EntityTypes::BossMergeTarget, {-1, -1}, top + _random.Range(0, 2)});
    }
    if (Has(kinds, EntityTypes::MathGate) && !paint) {
        // A gate gives back what its block is short of, so the values still merge into one when the
        // block passes it once.
        const int32_t gates = _random.Range(1, 3);
        for (int32_t i = 0; i < gates && used < cells.size(); ++i) {
            std::vector<size_t> candidates;
            for (size_t b = 0; b < blocks.size(); ++b) {
                if (blocks[b].extraValue > 1)
                    candidates.push_back(b);
            }
            if (candidates.empty())
                break;
            EntityDescription& block = blocks[candidates[static_cast<size_t>(
                _random.Range(0, static_cast<int32_t>(candidates.size())))]];
            // Leaves the block at 1 or more: a 3 with a gate of 2 becomes 1 and is a 3 again after
            // the gate. The merge target above was worked out from the values before this
            // reduction.
            const int32_t gate = _random.Range(1, std::min(block.extraValue - 1, 2) + 1);
            block.extraValue -= gate;
            others.push_back({EntityTypes::MathGate, take(), gate});
        }
    }
    std::vector<EntityDescription> entities = blocks;
    entities.insert(entities.end(), others.begin(), others.end());
    LevelGrid stage(size, std::move(entities));
    // Comes before the stage is returned because Next picks the solver by its LevelType.
    stage.Validate();
    return stage;
}

std::optional<GeneratedStage> Generator::Next(int64_t attempts) {
    SolveOptions solve;
    solve.maxSwipes = _options.maxSwipes;
    solve.maxStates = _options.maxStates;
    for (int64_t attempt = 0; attempt < attempts; ++attempt) {
        ++_attempts;
        GeneratedStage made;
        made.stage = RandomStage();
        made.canonicalHash = CanonicalHash(made.stage);
        // Repeats are dropped before the costly solve but still use up an attempt.
        if (_taken.count(made.canonicalHash))
            continue;
        if (RulesFor(made.stage.LevelType())) {
            const BoardKernel kernel(made.stage);
            made.result = Solver::Solve(kernel, solve);
        } else {
            // Merge-target boards: proven under a fresh game's generator state, through the engine.
            SolveOptions seeded = solve;
            seeded.maxStates = std::min<int64_t>(solve.maxStates, kSeededStates);
            made.result = SeededSolver::Solve(made.stage, StageSimulator::DefaultRandomState(), seeded);
        }
        // The upper limit was already given to the solver, so only the lower one is tested.
        // Rejected boards are not added to _taken.
        if (!made.result.solvable || static_cast<int32_t>(made.result.swipes.size()) < _options.minSwipes)
            continue;
        _taken.insert(made.canonicalHash);
        return made;
    }
    return std::nullopt;
}

}  // namespace CoreMechanic::Solver
