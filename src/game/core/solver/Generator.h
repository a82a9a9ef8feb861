#pragma once
// Makes stages the solver proves: random boards drawn from a seed (blocks whose values can merge into
// one, walls and the requested obstacle kinds or boss), each solved and kept when its fewest swipes lie
// in the asked range and no stage kept before, nor any of its rotations and mirror images, has the
// same content. The same options and seed always give the same stages in the same order.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

#include "game/core/board/EntityTypes.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/solver/Solver.h"

namespace CoreMechanic::Solver {

struct GenerateOptions {
    Engine::Vector2Int size{4, 4};
    // Kinds placed beside the blocks: Wall, Magnet, MovingWall, Lock (with keys), Key, MathGate,
    // BossSticky, BossPaint (the stage becomes a paint boss), BossMergeTarget (the target is the value
    // the blocks merge into, or one more; proven under a fresh game's generator state, slowly).
    std::vector<Entities::EntityTypes> kinds{Entities::EntityTypes::Wall};
    int32_t minSwipes = 1;
    int32_t maxSwipes = 8;
    // Blocks per board, drawn in this range (a paint boss takes one to three).
    int32_t minBlocks = 2;
    int32_t maxBlocks = 5;
    // The largest value a block may start with grows the merges needed; 0 lets the board size decide.
    int32_t maxValue = 0;
    // A search that meets more boards than this counts as too hard and is dropped.
    int64_t maxStates = 200'000;
    int32_t seed = 1;
};

struct GeneratedStage {
    Map::LevelGrid stage;  // validated: its derived values are current
    SolveResult result;
    int32_t canonicalHash = 0;
};

class Generator {
public:
    // A merge-target search replays every sequence through the engine: it stops earlier.
    static constexpr int64_t kSeededStates = 3'000;

    explicit Generator(GenerateOptions options);

    // The next stage that passes, or nullopt when `attempts` random boards in a row did not.
    std::optional<GeneratedStage> Next(int64_t attempts = 20'000);

    // Marks a stage's content as taken (a shipped stage, for instance), so no variant of it is made.
    void Avoid(const Map::LevelGrid& stage);
    int64_t Attempts() const { return _attempts; }

    // The smallest validation hash over the stage's eight rotations and mirror images, its entities
    // sorted, so two boards that look the same after a turn or a flip share it.
    static int32_t CanonicalHash(const Map::LevelGrid& stage);

private:
    Map::LevelGrid RandomStage();
    std::vector<int32_t> BlockValues(int32_t count);

    GenerateOptions _options;
    Engine::Random _random;
    std::set<int32_t> _taken;
    int64_t _attempts = 0;
};

}  // namespace CoreMechanic::Solver
