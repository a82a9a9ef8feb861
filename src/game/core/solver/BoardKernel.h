#pragma once
// The board reduced to bytes, for the solver and the generator: a stage's entities in board-list order
// as a small fixed array, the painted cells as bits, and one swipe resolved by the same passes, in the
// same order, as the swipe engine (penetration, edge and blocking collisions, the rule set's step
// hook), so every swipe ends on the board the game would show. It covers the base rule set (ordinary
// and special stages), the paint boss and the sticky boss; merge-target stages drop blocks at random
// and are not covered. Block values are not wrapped by a theme's value cap.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "game/core/board/EntityTypes.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelType.h"

namespace CoreMechanic::Solver {

// The rule set a stage is played under.
enum class KernelRules : uint8_t { Base, Paint, Sticky };

// The rule set for a stage kind; nullopt for merge-target stages.
std::optional<KernelRules> RulesFor(Map::LevelType type);

// One entity: its kind, its cell ((-1, -1) for a boss that stands on no cell) and its number (a
// block's value, a gate's number, the description's extra value otherwise).
struct KernelPiece {
    Entities::EntityTypes Type() const { return static_cast<Entities::EntityTypes>(type); }

    uint8_t type = 0;
    int8_t x = -1;
    int8_t y = -1;
    uint8_t unused = 0;
    int32_t value = 0;

    bool operator==(const KernelPiece&) const = default;
};

// What one swipe did, as the game's simulator reports it.
struct KernelSwipe {
    bool moved = false;
    int32_t steps = 0;   // cells moved
    int32_t merges = 0;  // merges made
};

// A board at one moment: everything that changes during play.
struct KernelState {
    static constexpr int kMaxPieces = 40;
    static constexpr int kMaxCells = 128;

    std::array<KernelPiece, kMaxPieces> pieces{};
    uint8_t count = 0;
    bool won = false;
    // Paint stages: bit y * width + x is set once the cell is painted (walls' cells count as painted).
    std::array<uint64_t, 2> painted{};
    // A swipe known to move nothing on this board, as the last swipe (a base-rule pack that way) left
    // every line packed: it is not played again; kNoSwipe otherwise. Not part of the board: Hash and
    // == leave it out.
    static constexpr uint8_t kNoSwipe = 0xFF;
    uint8_t settled = kNoSwipe;

    // A 64-bit digest of the live part (pieces in order, painted cells, won).
    uint64_t Hash() const;
    bool operator==(const KernelState& other) const;
    int32_t Blocks() const;
    // Takes the live part of `other` (what Hash and == read); the pieces past `count` keep what they
    // held. A search copies boards far more often than it reads past the live part, which it never does.
    void AssignLive(const KernelState& other) {
        std::memcpy(pieces.data(), other.pieces.data(), sizeof(KernelPiece) * other.count);
        count = other.count;
        won = other.won;
        painted = other.painted;
        settled = other.settled;
    }
};

class BoardKernel {
public:
    // The largest board side and the most entities a kernel board holds.
    static constexpr int kMaxSide = 11;

    // Reads the stage as the level builder places it: kinds without an entity and pieces off the board
    // are left out, the merge-target and paint bosses stand on no cell. Throws std::invalid_argument for
    // a merge-target stage, a board larger than kMaxSide or than kMaxCells cells, or more than
    // kMaxPieces entities.
    explicit BoardKernel(const Map::LevelGrid& stage);
    BoardKernel(const Map::LevelGrid& stage, KernelRules rules);

    const KernelState& Start() const { return _start; }
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    KernelRules Rules() const { return _rules; }

    // Plays one swipe (0 up, 1 right, 2 down, 3 left) on `state`. A swipe after the stage was won is
    // dropped, as the game drops it.
    KernelSwipe Swipe(KernelState& state, int direction) const;
    // The four swipes from `from`, each played on its own copy (to[direction]) as Swipe plays it; the
    // search's expansion of a board, which lays its pieces out once for all four.
    void SwipeEach(const KernelState& from, std::array<KernelState, 4>& to,
                   std::array<KernelSwipe, 4>& reports) const;

    // What is left to do before the stage is won: the cells still to paint on a paint stage, else the
    // blocks beyond the last one. 0 on a won board.
    int32_t WorkLeft(const KernelState& state) const;

    // Whether the cell is a paint stage's cell still to be painted.
    bool IsUnpainted(const KernelState& state, int32_t x, int32_t y) const;

private:
    void Load(const Map::LevelGrid& stage);
    // Sets `won` after a swipe that moved; `blocks` is the blocks left, or -1 when not counted.
    void Settle(KernelState& state, int32_t blocks) const;

    int32_t _width = 0;
    int32_t _height = 0;
    KernelRules _rules = KernelRules::Base;
    KernelState _start;
    // Every cell of the board, as the painted bits of a fully painted floor.
    std::array<uint64_t, 2> _allCells{};
};

}  // namespace CoreMechanic::Solver
