#include "game/core/solver/LineSwipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "game/core/solver/PieceRules.h"

namespace CoreMechanic::Solver {

using Entities::EntityTypes;

namespace {

// A grid cell holds the number of the piece standing on it, marked with what it is, or kNoPiece.
constexpr uint8_t kNoPiece = 0xFF;
constexpr uint8_t kMoverMark = 0x40;
constexpr uint8_t kBlockMark = 0x80;
constexpr uint8_t kNumberBits = 0x3F;

// The piece number of a cell's mark, or kNoPiece.
constexpr uint8_t PieceOn(uint8_t cell) {
    return cell == kNoPiece ? kNoPiece : static_cast<uint8_t>(cell & kNumberBits);
}

// What the slide knows of a kind: whether it covers it, whether it moves, whether a mover may enter
// its cell while it stands (besides a block of the mover's value).
enum KindFlags : uint8_t { kCovered = 1, kMoves = 2, kEntered = 4 };

constexpr std::array<uint8_t, 256> MakeKinds() {
    std::array<uint8_t, 256> kinds{};
    kinds[static_cast<size_t>(EntityTypes::Wall)] = kCovered;
    for (EntityTypes type : {EntityTypes::Lock, EntityTypes::Magnet, EntityTypes::MathGate})
        kinds[static_cast<size_t>(type)] = kCovered | kEntered;
    for (EntityTypes type :
         {EntityTypes::Block, EntityTypes::MovingWall, EntityTypes::Key, EntityTypes::BossSticky})
        kinds[static_cast<size_t>(type)] = kCovered | kMoves;
    return kinds;
}
constexpr std::array<uint8_t, 256> kKinds = MakeKinds();

// What laying a piece of a kind on the grid takes, in one look-up: its cell's mark (low byte), and
// whether a board holding it on a cell is refused, holds a kind a mover may enter, counts a block.
enum LayFlags : uint16_t { kRefusedOnCell = 0x100, kEnteredOnCell = 0x200, kCountsBlock = 0x400 };

constexpr std::array<uint16_t, 256> MakeLayTable() {
    std::array<uint16_t, 256> table{};
    for (size_t type = 0; type < 256; ++type) {
        const uint8_t kind = kKinds[type];
        const bool block = type == static_cast<size_t>(EntityTypes::Block);
        uint16_t entry = (kind & kMoves) ? (block ? kMoverMark | kBlockMark : kMoverMark) : 0;
        entry |= (kind & kCovered) ? 0 : kRefusedOnCell;
        entry |= (kind & kEntered) ? kEnteredOnCell : 0;
        entry |= block ? kCountsBlock : 0;
        table[type] = entry;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kLayTable = MakeLayTable();

constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};

// The lines of a swipe on the cell grid (cell y * width + x): `lines` lines of `length` cells; line i's
// front cell is first + i * lineStep, and the cell `at` cells behind it is front + at * back.
struct Lines {
    int32_t lines;
    int32_t length;
    int32_t first;
    int32_t lineStep;
    int32_t back;
};

Lines LinesOf(int32_t width, int32_t height, int direction) {
    switch (direction) {
        case 0:
            return {width, height, (height - 1) * width, 1, -width};
        case 1:
            return {height, width, width - 1, width, -1};
        case 2:
            return {width, height, 0, 1, width};
        default:
            return {height, width, 0, width, 1};
    }
}

using Grid = std::array<uint8_t, KernelState::kMaxCells>;

// The pieces laid on a grid of piece numbers, and what the slide learnt of the board on the way.
struct Layout {
    bool refused;  // a board the slide does not cover
    bool entered;  // the board holds a kind whose cell a mover may enter
    int32_t blocks;
};

template <bool kPaint>
Layout LayPieces(const KernelState& state, int32_t width, Grid& grid) {
    grid.fill(kNoPiece);
    // Locals, and one flag word for everything the slide refuses, tested once at the end: the loop
    // stores bytes, which the compiler must assume may change anything reached through a pointer.
    const uint8_t count = state.count;
    const KernelPiece* const pieces = state.pieces.data();
    const std::array<uint64_t, 2> painted = state.painted;
    uint32_t flags = 0;
    uint32_t refused = 0;
    int32_t blocks = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const KernelPiece piece = pieces[i];
        if (piece.x < 0) {
            refused |= IsMovable(piece.Type()) ? 1 : 0;
            continue;  // a boss on no cell takes no part in the slide
        }
        const uint16_t lay = kLayTable[piece.type];
        const int32_t cell = piece.y * width + piece.x;
        refused |= grid[static_cast<size_t>(cell)] != kNoPiece ? 1 : 0;
        // Every block with paint left stands on a painted cell between swipes; on any other board the
        // first step would paint before anything moved, which the slide does not model.
        if constexpr (kPaint)
            refused |= (lay & kCountsBlock) && piece.value > 0 && !TestBit(painted, cell) ? 1 : 0;
        flags |= lay;
        blocks += (lay & kCountsBlock) ? 1 : 0;
        grid[static_cast<size_t>(cell)] = static_cast<uint8_t>(i | (lay & 0xFF));
    }
    return {refused != 0 || (flags & kRefusedOnCell) != 0, (flags & kEnteredOnCell) != 0, blocks};
}

// A board the pack left (settled) is one the pack covers again: its pieces stand on cells of their
// own, of kinds it covers, none whose cell a mover may enter. Only the grid is laid.
Layout LaySettled(const KernelState& state, int32_t width, Grid& grid) {
    grid.fill(kNoPiece);
    const uint8_t count = state.count;
    const KernelPiece* const pieces = state.pieces.data();
    int32_t blocks = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const KernelPiece piece = pieces[i];
        if (piece.x < 0)
            continue;
        const uint16_t lay = kLayTable[piece.type];
        blocks += (lay & kCountsBlock) ? 1 : 0;
        grid[static_cast<size_t>(piece.y * width + piece.x)] = static_cast<uint8_t>(i | (lay & 0xFF));
    }
    return {false, false, blocks};
}

Layout Lay(const KernelState& state, int32_t width, bool paint, Grid& grid) {
    if (state.settled != KernelState::kNoSwipe)
        return LaySettled(state, width, grid);
    return paint ? LayPieces<true>(state, width, grid) : LayPieces<false>(state, width, grid);
}

// Drops the killed pieces (bit i for piece i), keeping the order of the others.
void Compact(KernelState& state, uint64_t killed) {
    uint8_t kept = 0;
    const uint8_t count = state.count;
    for (uint8_t i = 0; i < count; ++i) {
        if (!((killed >> i) & 1u))
            state.pieces[kept++] = state.pieces[i];
    }
    for (uint8_t i = kept; i < count; ++i)
        state.pieces[i] = KernelPiece{};
    state.count = kept;
}

// A swipe under the base rules on a board without cells a mover may enter: in each line the pieces
// that stand ahead of a mover are packed from the edge or the last piece that does not move, so the
// mover slides to the first free cell and takes in the blocks of its value that it then meets (the
// rear block survives a merge). Returns the blocks left.
int32_t Pack(KernelState& state, Grid& grid, const Lines& lines, int direction, int32_t blocks,
             KernelSwipe& report) {
    KernelPiece* const pieces = state.pieces.data();
    const int32_t dx = kDx[direction];
    const int32_t dy = kDy[direction];
    const int32_t back = lines.back;
    int32_t steps = 0;
    int32_t merges = 0;
    uint64_t killed = 0;
    for (int32_t line = 0, front = lines.first; line < lines.lines; ++line, front += lines.lineStep) {
        int32_t free = 0;  // the frontmost cell a mover may slide to
        for (int32_t at = 0, cell = front; at < lines.length; ++at, cell += back) {
            const uint8_t mark = grid[static_cast<size_t>(cell)];
            if (mark == kNoPiece)
                continue;
            if (!(mark & kMoverMark)) {
                free = at + 1;
                continue;
            }
            KernelPiece& piece = pieces[mark & kNumberBits];
            int32_t to = free;
            if (mark & kBlockMark) {
                int32_t value = piece.value;
                while (to > 0) {
                    const int32_t aheadCell = front + (to - 1) * back;
                    const uint8_t ahead = grid[static_cast<size_t>(aheadCell)];
                    if (ahead == kNoPiece || !(ahead & kBlockMark) ||
                        pieces[ahead & kNumberBits].value != value)
                        break;
                    ++value;
                    ++merges;
                    killed |= uint64_t{1} << (ahead & kNumberBits);
                    grid[static_cast<size_t>(aheadCell)] = kNoPiece;
                    --to;
                }
                piece.value = value;
            }
            free = to + 1;
            if (to == at)
                continue;
            const int32_t moved = at - to;
            grid[static_cast<size_t>(cell)] = kNoPiece;
            grid[static_cast<size_t>(front + to * back)] = mark;
            piece.x = static_cast<int8_t>(piece.x + dx * moved);
            piece.y = static_cast<int8_t>(piece.y + dy * moved);
            steps = std::max(steps, moved);
        }
    }
    if (killed != 0)
        Compact(state, killed);
    // Every mover now stands against the edge or a piece it cannot enter or take in.
    state.settled = static_cast<uint8_t>(direction);
    report.steps = steps;
    report.merges = merges;
    report.moved = steps >= 1;
    return blocks - merges;
}

// A swipe on a board with cells a mover may enter, or under the paint rules: each mover slides a step
// at a time from the line's front to its back.
class LineSlide {
public:
    LineSlide(KernelState& state, Grid& grid, bool paint, int direction)
        : _s(state), _paint(paint), _dx(kDx[direction]), _dy(kDy[direction]), _grid(grid) {}

    KernelSwipe Run(const Lines& lines) {
        for (int32_t line = 0; line < lines.lines; ++line) {
            const int32_t front = lines.first + line * lines.lineStep;
            SlideLine(front, lines.length, lines.back);
        }
        if (_killed != 0)
            Compact(_s, _killed);
        KernelSwipe report;
        report.steps = _steps;
        report.merges = _merges;
        report.moved = _steps >= 1;
        return report;
    }

    int32_t Merges() const { return _merges; }

private:
    void SlideLine(int32_t front, int32_t length, int32_t back) {
        for (int32_t at = 0; at < length; ++at) {
            const uint8_t piece = PieceOn(_grid[static_cast<size_t>(front + at * back)]);
            if (piece != kNoPiece && (kKinds[_s.pieces[piece].type] & kMoves))
                Slide(piece, front, at, back);
        }
    }

    // Whether what stands on `ahead` stops the mover in the first collision pass of `step`. A mover that
    // stopped in this same step is seen with its value before painting, or not at all when it stopped
    // only in the second pass (it was still moving in the first).
    bool StopsInFirstPass(uint8_t ahead, int32_t step, EntityTypes type, int32_t value) const {
        const KernelPiece& standing = _s.pieces[ahead];
        if (!(kKinds[standing.type] & kMoves) || _stopStep[ahead] != step)
            return Stops(standing.Type(), standing.value, type, value);
        if (_stopPass[ahead] == 2)
            return false;
        return Stops(standing.Type(), _valueBeforePaint[ahead], type, value);
    }

    // Slides the mover `at` cells behind the line's front until it stops or is killed. Each turn of the
    // loop is one step of the swipe: what the mover entered answers (penetration), then the collision
    // pass, painting, and with the paint rules the second collision pass with the painted values.
    void Slide(uint8_t mover, int32_t front, int32_t at, int32_t back) {
        KernelPiece& piece = _s.pieces[mover];
        const EntityTypes type = piece.Type();
        const bool block = type == EntityTypes::Block;
        const int32_t start = at;
        int32_t value = piece.value;
        int32_t cell = front + at * back;
        _grid[static_cast<size_t>(cell)] = kNoPiece;
        for (int32_t step = 0;; ++step) {
            const uint8_t ahead = at == 0 ? kNoPiece : PieceOn(_grid[static_cast<size_t>(cell - back)]);
            uint8_t pass = 0;
            if (at == 0 || (ahead != kNoPiece && StopsInFirstPass(ahead, step, type, value)))
                pass = 1;
            const int32_t beforePaint = value;
            if (_paint) {
                if (block && value > 0 && !TestBit(_s.painted, cell)) {
                    SetBit(_s.painted, cell);
                    --value;
                }
                if (pass == 0 && ahead != kNoPiece &&
                    Stops(_s.pieces[ahead].Type(), _s.pieces[ahead].value, type, value))
                    pass = 2;
            }
            if (pass != 0) {
                const int32_t moved = start - at;
                piece.value = value;
                piece.x = static_cast<int8_t>(piece.x + _dx * moved);
                piece.y = static_cast<int8_t>(piece.y + _dy * moved);
                _grid[static_cast<size_t>(cell)] = mover;
                _stopStep[mover] = static_cast<uint8_t>(step);
                _stopPass[mover] = pass;
                _valueBeforePaint[mover] = beforePaint;
                _steps = std::max(_steps, step);
                return;
            }
            // The step: into the cell ahead, and what stands there answers.
            --at;
            cell -= back;
            if (ahead == kNoPiece)
                continue;
            const KernelPiece& entered = _s.pieces[ahead];
            switch (entered.Type()) {
                case EntityTypes::Block:  // of the mover's value: the mover takes it in
                    ++value;
                    ++_merges;
                    Kill(ahead, cell);
                    break;
                case EntityTypes::Magnet:
                    Kill(ahead, cell);
                    break;
                case EntityTypes::Lock:  // entered only by a key: both go
                    Kill(ahead, cell);
                    _killed |= uint64_t{1} << mover;
                    _steps = std::max(_steps, step + 1);
                    return;
                case EntityTypes::MathGate:
                    if (block) {
                        value += entered.value;
                        Kill(ahead, cell);
                    }
                    break;  // other movers pass over it
                default:
                    break;
            }
        }
    }

    void Kill(uint8_t piece, int32_t cell) {
        _killed |= uint64_t{1} << piece;
        _grid[static_cast<size_t>(cell)] = kNoPiece;
    }

    KernelState& _s;
    const bool _paint;
    const int _dx;
    const int _dy;
    // The piece standing on each cell (the mover, where one stopped on a gate), or kNoPiece.
    Grid& _grid;
    // For each mover that stopped: the step, the collision pass (1 or 2) and its value before painting.
    std::array<uint8_t, KernelState::kMaxPieces> _stopStep;
    std::array<uint8_t, KernelState::kMaxPieces> _stopPass;
    std::array<int32_t, KernelState::kMaxPieces> _valueBeforePaint;
    uint64_t _killed = 0;
    int32_t _steps = 0;
    int32_t _merges = 0;
};

// One swipe on `state` over the pieces laid on `grid` (which it changes); the blocks left.
int32_t SlideLaid(KernelState& state, Grid& grid, const Layout& layout, int32_t width, int32_t height,
                  bool paint, int direction, KernelSwipe& report) {
    const Lines lines = LinesOf(width, height, direction);
    if (!paint && !layout.entered)
        return Pack(state, grid, lines, direction, layout.blocks, report);
    LineSlide slide(state, grid, paint, direction);
    report = slide.Run(lines);
    state.settled = KernelState::kNoSwipe;
    return layout.blocks - slide.Merges();
}

}  // namespace

bool LineSwipe(KernelState& state, int32_t width, int32_t height, bool paint, int direction,
               KernelSwipe& report, int32_t* blocks) {
    if (state.settled == direction) {
        report = {};
        if (blocks)
            *blocks = state.Blocks();
        return true;
    }
    Grid grid;
    const Layout layout = Lay(state, width, paint, grid);
    if (layout.refused)
        return false;
    const int32_t left = SlideLaid(state, grid, layout, width, height, paint, direction, report);
    if (blocks)
        *blocks = left;
    return true;
}

bool LineSwipeEach(const KernelState& from, int32_t width, int32_t height, bool paint,
                   std::array<KernelState, 4>& to, std::array<KernelSwipe, 4>& reports,
                   std::array<int32_t, 4>& blocks) {
    Grid laid;
    const Layout layout = Lay(from, width, paint, laid);
    if (layout.refused)
        return false;
    for (int direction = 0; direction < 4; ++direction) {
        const size_t d = static_cast<size_t>(direction);
        Grid grid;
        std::memcpy(grid.data(), laid.data(), static_cast<size_t>(width * height));
        to[d].AssignLive(from);
        if (from.settled == direction) {
            reports[d] = {};
            blocks[d] = layout.blocks;
            continue;
        }
        blocks[d] = SlideLaid(to[d], grid, layout, width, height, paint, direction, reports[d]);
    }
    return true;
}

}  // namespace CoreMechanic::Solver
