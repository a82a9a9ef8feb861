/*
 * Plays swipes on a compact copy of a stage. Load turns the stage into a start state once; Swipe
 * then changes a state the caller owns, in place, through a short-lived SwipeRun. The run splits
 * the pieces into a moving and a standing list and repeats three phases until nothing moves:
 * entities sharing a cell interact, movers that cannot go on are stopped, and the rest advance one
 * cell. Both lists hold indices into the piece array, so pieces keep their slots until Compact
 * closes the gaps at the end. Swipe judges the win after that.
 */
#include "game/core/solver/BoardKernel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace CoreMechanic::Solver {

using Entities::EntityTypes;

namespace {

// Indexed by direction 0 to 3. Up adds one to y, so direction 0 leads from (2, 3) to (2, 4).
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};

// These kinds start a swipe in the moving list; the others stand still throughout. Kill and
// Neighbour rely on the same split.
constexpr bool IsMovable(EntityTypes type) {
    return type == EntityTypes::Block || type == EntityTypes::MovingWall || type == EntityTypes::BossSticky ||
           type == EntityTypes::Key;
}

// What an entity answers a mover that wants to step into its cell: true stops it.
bool Blocks(const KernelPiece& obstacle, const KernelPiece& mover) {
    switch (obstacle.Type()) {
        case EntityTypes::Block:
            // Equal blocks let each other through because a merge needs both on one cell: a 2 may
            // enter the cell of a 2 but stops in front of a 3.
            return !(mover.Type() == EntityTypes::Block && mover.value == obstacle.value);
        case EntityTypes::Lock:
            return mover.Type() != EntityTypes::Key;
        case EntityTypes::Wall:
        case EntityTypes::MovingWall:
        case EntityTypes::BossSticky:
        case EntityTypes::Key:
            return true;
        default:
            // Magnets and gates end up here: the mover enters their cell, and Penetrated settles
            // the outcome at the start of the next round.
            return false;
    }
}

// The answer flags of an entity that a mover has just entered.
enum Answer : uint8_t {
    // Separate bits, because one answer can carry several effects: a key in a lock removes both
    // pieces.
    kNone = 0,
    kMerge = 1,
    kKillPenetrator = 2,
    kKillPenetrated = 4,
    kGate = 8,
};

uint8_t Penetrated(const KernelPiece& penetrated, const KernelPiece& penetrator) {
    switch (penetrated.Type()) {
        case EntityTypes::Block:
            if (penetrator.Type() == EntityTypes::Block && penetrator.value == penetrated.value)
                return kMerge | kKillPenetrated;
            return kNone;
        case EntityTypes::Magnet:
            // Whatever enters uses up a magnet, while a gate is consumed only by a block and stays
            // for other kinds.
            return kKillPenetrated;
        case EntityTypes::Lock:
            return penetrator.Type() == EntityTypes::Key ? (kKillPenetrator | kKillPenetrated) : kNone;
        case EntityTypes::MathGate:
            return penetrator.Type() == EntityTypes::Block ? (kGate | kKillPenetrated) : kNone;
        default:
            return kNone;
    }
}

// A list of piece indices in the order the engine keeps its working lists.
struct IndexList {
    // Only the first `size` slots are meaningful; the rest are uninitialised. A list holds an
    // index at most once, so kMaxPieces slots are enough.
    std::array<uint8_t, KernelState::kMaxPieces> items;
    int size = 0;

    void Push(uint8_t index) { items[static_cast<size_t>(size++)] = index; }
    bool Contains(uint8_t index) const {
        for (int i = 0; i < size; ++i) {
            if (items[static_cast<size_t>(i)] == index)
                return true;
        }
        return false;
    }
    // Shifts the tail down rather than filling the gap with the last item, because list order
    // decides which piece acts first.
    void EraseAt(int at) {
        for (int i = at; i + 1 < size; ++i)
            items[static_cast<size_t>(i)] = items[static_cast<size_t>(i + 1)];
        --size;
    }
    bool Remove(uint8_t index) {
        for (int i = 0; i < size; ++i) {
            if (items[static_cast<size_t>(i)] == index) {
                EraseAt(i);
                return true;
            }
        }
        return false;
    }
    uint8_t operator[](int i) const { return items[static_cast<size_t>(i)]; }
};

// Cells 0 to 63 are in the first word and 64 to 127 in the second: cell 70 is bit 6 of word 1.
void SetBit(std::array<uint64_t, 2>& bits, int32_t cell) {
    bits[static_cast<size_t>(cell >> 6)] |= uint64_t{1} << (cell & 63);
}
bool TestBit(const std::array<uint64_t, 2>& bits, int32_t cell) {
    return (bits[static_cast<size_t>(cell >> 6)] >> (cell & 63)) & 1u;
}

// One swipe in progress: the swipe's entity list (the board's pieces, minus those killed), the moving
// and standing lists, and the rule set's step hook.
class SwipeRun {
public:
    SwipeRun(KernelState& state, int32_t width, int32_t height, KernelRules rules, int direction)
        : _s(state), _width(width), _height(height), _rules(rules), _dx(kDx[direction]), _dy(kDy[direction]) {
        _alive.fill(false);
        for (uint8_t i = 0; i < _s.count; ++i) {
            _alive[i] = true;
            (IsMovable(_s.pieces[i].Type()) ? _moving : _obstacles).Push(i);
        }
    }

    // On a row four cells wide, blocks of value 1 at x = 0 and x = 1 swiped right advance together
    // until the front one stops at x = 3. The rear one, now at x = 2, is not blocked by an equal
    // block, enters x = 3 and merges there: three steps, one merge, one block of value 2.
    KernelSwipe Run() {
        KernelSwipe report;
        int32_t iterations = 0;
        while (_moving.size > 0) {
            report.merges += Penetration();
            // Stepped can stop pieces or change block values, and either may alter who is blocked,
            // so collisions are settled again. This ends because each true answer has painted a
            // new cell or stopped another piece, and both run out.
            do {
                Collisions();
            } while (Stepped(iterations));
            if (_moving.size == 0)
                break;
            // Counts only rounds in which a piece advances, so a swipe with every piece blocked
            // reports zero steps and no move.
            ++iterations;
            for (int i = 0; i < _moving.size; ++i) {
                KernelPiece& mover = _s.pieces[_moving[i]];
                mover.x = static_cast<int8_t>(mover.x + _dx);
                mover.y = static_cast<int8_t>(mover.y + _dy);
            }
        }
        Compact();
        report.steps = iterations;
        report.moved = iterations >= 1;
        return report;
    }

private:
    bool OnBoard(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    // The first live piece of the swipe's list other than `self` that stands on the cell, or -1.
    int FirstAt(int32_t x, int32_t y, int self) const {
        // Killed pieces keep their slot and last position until Compact, so the _alive test is
        // what hides them. With several pieces on one cell, the lowest slot wins.
        for (int i = 0; i < _s.count; ++i) {
            if (i != self && _alive[static_cast<size_t>(i)] && _s.pieces[static_cast<size_t>(i)].x == x &&
                _s.pieces[static_cast<size_t>(i)].y == y)
                return i;
        }
        return -1;
    }

    // Takes a piece off the board; true when it was still moving.
    bool Kill(uint8_t index) {
        // Only the flag and the lists change; the piece's data stays readable, which the gate step
        // in Penetration needs.
        _alive[index] = false;
        _obstacles.Remove(index);
        if (!IsMovable(_s.pieces[index].Type()))
            return false;
        return _moving.Remove(index);
    }

    int32_t Penetration() {
        int32_t merges = 0;
        for (int index = 0; index < _moving.size; ++index) {
            const uint8_t penetrator = _moving[index];
            KernelPiece& mover = _s.pieces[penetrator];
            // At most one other entity is met per visit. Before the first step this normally finds
            // nothing, as pieces start on different cells.
            const int found = FirstAt(mover.x, mover.y, penetrator);
            if (found < 0)
                continue;
            const uint8_t penetrated = static_cast<uint8_t>(found);
            const uint8_t answer = Penetrated(_s.pieces[penetrated], mover);
            if (answer == kNone)
                continue;
            if (answer & kMerge) {
                mover.value += 1;
                ++merges;
            }
            if ((answer & kKillPenetrator) && Kill(penetrator))
                --index;
            // Removing a moving piece shortens the list being walked. If it stood earlier in the
            // list, stepping back keeps the place; if later, the same mover is visited again and
            // can meet another entity on its cell.
            if ((answer & kKillPenetrated) && Kill(penetrated))
                --index;
            // The gate is already killed here, but its number is still in its slot. A block of 1
            // passing a gate of 2 becomes 3.
            if (answer & kGate)
                mover.value += _s.pieces[penetrated].value;
            index = std::max(index, -1);
        }
        return merges;
    }

    void Collisions() {
        // The board's edge.
        for (int index = 0; index < _moving.size;) {
            const uint8_t mover = _moving[index];
            const KernelPiece& piece = _s.pieces[mover];
            if (OnBoard(piece.x + _dx, piece.y + _dy)) {
                ++index;
                continue;
            }
            // The next mover slides into this index, so it is not advanced. Edge stops come first
            // because queues behind them are built from the standing list below.
            _moving.EraseAt(index);
            if (!_obstacles.Contains(mover))
                _obstacles.Push(mover);
        }
        // What stands ahead; movers stopped here are visited later in the same pass.
        for (int index = 0; index < _obstacles.size; ++index) {
            // The list grows while it is walked, which settles a whole queue in one pass: with 1,
            // 2, 3 side by side and the 3 at the edge, the 3 stops the 2, and the 2, visited
            // later, stops the 1.
            const KernelPiece& obstacle = _s.pieces[_obstacles[index]];
            const int32_t fromX = obstacle.x - _dx;
            const int32_t fromY = obstacle.y - _dy;
            for (int m = 0; m < _moving.size; ++m) {
                const uint8_t mover = _moving[m];
                const KernelPiece& piece = _s.pieces[mover];
                if (piece.x != fromX || piece.y != fromY)
                    continue;
                if (Blocks(obstacle, piece)) {
                    _obstacles.Push(mover);
                    _moving.EraseAt(m);
                }
                // Only the first mover found on the cell behind an obstacle is tested against it.
                break;
            }
        }
    }

    bool Stepped(int32_t iteration) {
        switch (_rules) {
            case KernelRules::Paint:
                return Paint(iteration);
            case KernelRules::Sticky:
                return Stick();
            case KernelRules::Base:
                break;
        }
        return false;
    }

    // Every block with paint left paints the unpainted cell it stands on, losing one of its value.
    // Values changed after the collisions were settled, so painting asks for another collision pass
    // (a mover let through towards a block of its old value stops in front of it).
    bool Paint(int32_t iteration) {
        // A swipe that cannot move anything must not paint either. The iteration is 0 only before
        // the first advance.
        if (iteration == 0 && _moving.size == 0)
            return false;
        bool painted = false;
        // Standing blocks paint too: a block stopped in this very round may have just arrived on
        // an unpainted cell.
        for (int i = 0; i < _s.count; ++i) {
            KernelPiece& piece = _s.pieces[static_cast<size_t>(i)];
            if (!_alive[static_cast<size_t>(i)] || piece.Type() != EntityTypes::Block || piece.value <= 0)
                continue;
            const int32_t cell = piece.y * _width + piece.x;
            if (TestBit(_s.painted, cell))
                continue;
            SetBit(_s.painted, cell);
            piece.value -= 1;
            painted = true;
        }
        return painted;
    }

    // The movable piece that is the first of the swipe's list on the cell beside, or -1.
    int Neighbour(const KernelPiece& boss, int ox, int oy) const {
        const int32_t x = boss.x + ox;
        const int32_t y = boss.y + oy;
        if (!OnBoard(x, y))
            return -1;
        // An excluded index of -1 matches no slot, so the whole list is searched. A static entity
        // in a lower slot hides a movable one on the same cell.
        const int found = FirstAt(x, y, -1);
        if (found < 0 || !IsMovable(_s.pieces[static_cast<size_t>(found)].Type()))
            return -1;
        return found;
    }

    // A sticky boss that cannot move on, or whose movable neighbour cannot, stops with its neighbours.
    bool Stick() {
        IndexList bosses;
        // Bosses that stopped earlier are collected as well, so they can catch pieces arriving in
        // later steps.
        for (uint8_t i = 0; i < _s.count; ++i) {
            if (_alive[i] && _s.pieces[i].Type() == EntityTypes::BossSticky)
                bosses.Push(i);
        }
        bool result = false;
        static constexpr int kOffsets[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (int index = 0; index < bosses.size;) {
            const uint8_t boss = bosses[index];
            IndexList neighbours;
            for (const auto& offset : kOffsets) {
                const int found = Neighbour(_s.pieces[boss], offset[0], offset[1]);
                if (found >= 0)
                    neighbours.Push(static_cast<uint8_t>(found));
            }
            bool stuck = !_moving.Contains(boss);
            for (int n = 0; n < neighbours.size && !stuck; ++n)
                stuck = !_moving.Contains(neighbours[n]);
            if (!stuck) {
                ++index;
                continue;
            }
            // The next boss slides into this index. A boss passed over as free is tested again on
            // the next call, not in this one.
            bosses.EraseAt(index);
            _moving.Remove(boss);
            if (!_obstacles.Contains(boss))
                _obstacles.Push(boss);
            for (int n = 0; n < neighbours.size; ++n) {
                // Reporting only pieces not yet standing lets the loop in Run end; a neighbour
                // caught before would otherwise request another pass each time.
                if (!_obstacles.Contains(neighbours[n])) {
                    _obstacles.Push(neighbours[n]);
                    result = true;
                }
                _moving.Remove(neighbours[n]);
            }
        }
        return result;
    }

    // Drops the killed pieces, keeping the order of the others.
    void Compact() {
        // `kept` cannot overtake `i`, so copying forward overwrites no piece still to be read. The
        // order has to survive because FirstAt and operator== both go by slot.
        uint8_t kept = 0;
        for (uint8_t i = 0; i < _s.count; ++i) {
            if (_alive[i])
                _s.pieces[kept++] = _s.pieces[i];
        }
        for (uint8_t i = kept; i < _s.count; ++i)
            _s.pieces[i] = KernelPiece{};
        _s.count = kept;
    }

    KernelState& _s;
    int32_t _width;
    int32_t _height;
    KernelRules _rules;
    int _dx;
    int _dy;
    std::array<bool, KernelState::kMaxPieces> _alive;
    IndexList _moving;
    IndexList _obstacles;
};

}  // namespace

// An empty result tells callers to use SeededSolver instead of a kernel.
std::optional<KernelRules> RulesFor(Map::LevelType type) {
    switch (type) {
        case Map::LevelType::BossMergeTarget:
            return std::nullopt;
        case Map::LevelType::BossPaint:
            return KernelRules::Paint;
        case Map::LevelType::BossSticky:
            return KernelRules::Sticky;
        default:
            return KernelRules::Base;
    }
}

uint64_t KernelState::Hash() const {
    // 64-bit multiply-xorshift over the live words.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ (uint64_t{count} << 1) ^ uint64_t { won };
    const auto mix = [&hash](uint64_t word) {
        hash ^= word;
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    };
    // Slots past `count` are left out, as in operator==, so equal states give equal hashes.
    for (uint8_t i = 0; i < count; ++i) {
        uint64_t word;
        // Copies the whole piece as one 8-byte word. The `unused` member fills the byte that would
        // otherwise be padding with an undefined value, so KernelPiece has to keep this size and
        // layout.
        std::memcpy(&word, &pieces[i], sizeof word);
        mix(word);
    }
    mix(painted[0]);
    mix(painted[1]);
    hash *= 0x94D049BB133111EBull;
    return hash ^ (hash >> 29);
}

bool KernelState::operator==(const KernelState& other) const {
    return count == other.count && won == other.won && painted == other.painted &&
           std::equal(pieces.begin(), pieces.begin() + count, other.pieces.begin());
}

int32_t KernelState::Blocks() const {
    int32_t blocks = 0;
    for (uint8_t i = 0; i < count; ++i)
        blocks += pieces[i].Type() == EntityTypes::Block ? 1 : 0;
    return blocks;
}

BoardKernel::BoardKernel(const Map::LevelGrid& stage) {
    const std::optional<KernelRules> rules = RulesFor(stage.LevelType());
    if (!rules)
        throw std::invalid_argument(
            "a merge-target stage drops blocks at random; the board kernel does not cover it");
    // Must be set before Load, which reads the rules to decide whether starting cells count as
    // painted.
    _rules = *rules;
    Load(stage);
}

BoardKernel::BoardKernel(const Map::LevelGrid& stage, KernelRules rules) : _rules(rules) {
    Load(stage);
}

void BoardKernel::Load(const Map::LevelGrid& stage) {
    _width = stage.Size().x;
    _height = stage.Size().y;
    // The sides are tested before the product, so the multiplication cannot overflow. The largest
    // board, 11 by 11, has 121 cells and fits the 128 bits of `painted`.
    if (_width < 1 || _height < 1 || _width > kMaxSide || _height > kMaxSide ||
        _width * _height > KernelState::kMaxCells)
        throw std::invalid_argument("a " + std::to_string(_width) + "x" + std::to_string(_height) +
                                    " board is outside what the board kernel holds (at most " +
                                    std::to_string(kMaxSide) + " cells a side, " +
                                    std::to_string(KernelState::kMaxCells) + " cells)");
    for (const Map::EntityDescription& description : stage.Entities()) {
        KernelPiece piece;
        piece.type = static_cast<uint8_t>(description.type);
        piece.value = description.extraValue;
        switch (description.type) {
            // This leaves the description out altogether, while the break below keeps the piece at
            // its default cell (-1, -1).
            case EntityTypes::None:
                continue;
            case EntityTypes::BossMergeTarget:
            case EntityTypes::BossPaint:
                break;  // stands on no cell
            default: {
                const Engine::Vector2Int at = description.position;
                if (at.x < 0 || at.y < 0 || at.x >= _width || at.y >= _height)
                    continue;
                piece.x = static_cast<int8_t>(at.x);
                piece.y = static_cast<int8_t>(at.y);
            }
        }
        if (Entities::ToString(description.type).empty())
            continue;
        if (_start.count >= KernelState::kMaxPieces)
            throw std::invalid_argument("more than " + std::to_string(KernelState::kMaxPieces) +
                                        " entities are more than the board kernel holds");
        _start.pieces[_start.count++] = piece;
    }
    if (_rules == KernelRules::Paint) {
        // Cells under blocks and walls cost no paint: a 3x3 board with one block and one wall
        // leaves seven cells to paint.
        for (uint8_t i = 0; i < _start.count; ++i) {
            const KernelPiece& piece = _start.pieces[i];
            if ((piece.Type() == EntityTypes::Block || piece.Type() == EntityTypes::Wall) && piece.x >= 0)
                SetBit(_start.painted, piece.y * _width + piece.x);
        }
    }
}

KernelSwipe BoardKernel::Swipe(KernelState& state, int direction) const {
    if (state.won || direction < 0 || direction > 3)
        return {};
    SwipeRun run(state, _width, _height, _rules, direction);
    KernelSwipe report = run.Run();
    // A swipe that moved nothing is not judged, so it cannot win the stage.
    if (!report.moved)
        return report;
    if (_rules == KernelRules::Paint) {
        // Cells under other entities, such as magnets, have to be painted too; only walls and
        // starting blocks were marked by Load.
        const int32_t cells = _width * _height;
        bool all = true;
        for (int32_t cell = 0; cell < cells && all; ++cell)
            all = TestBit(state.painted, cell);
        state.won = all;
    } else {
        state.won = state.Blocks() < 2;
    }
    return report;
}

// The cell must lie on the board, since the index is not checked: with a width of 5, (7, 0) would
// read the bit of (2, 1).
bool BoardKernel::IsUnpainted(const KernelState& state, int32_t x, int32_t y) const {
    return _rules == KernelRules::Paint && !TestBit(state.painted, y * _width + x);
}

}  // namespace CoreMechanic::Solver
