#include "game/core/solver/StepSwipe.h"

#include <algorithm>
#include <array>

#include "game/core/solver/PieceRules.h"

namespace CoreMechanic::Solver {

using Entities::EntityTypes;

namespace {

constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};

// The answer flags of an entity that a mover has just entered.
enum Answer : uint8_t {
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

    KernelSwipe Run() {
        KernelSwipe report;
        int32_t iterations = 0;
        while (_moving.size > 0) {
            report.merges += Penetration();
            do {
                Collisions();
            } while (Stepped(iterations));
            if (_moving.size == 0)
                break;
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
        for (int i = 0; i < _s.count; ++i) {
            if (i != self && _alive[static_cast<size_t>(i)] && _s.pieces[static_cast<size_t>(i)].x == x &&
                _s.pieces[static_cast<size_t>(i)].y == y)
                return i;
        }
        return -1;
    }

    // Takes a piece off the board; true when it was still moving.
    bool Kill(uint8_t index) {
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
            if ((answer & kKillPenetrated) && Kill(penetrated))
                --index;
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
            _moving.EraseAt(index);
            if (!_obstacles.Contains(mover))
                _obstacles.Push(mover);
        }
        // What stands ahead; movers stopped here are visited later in the same pass.
        for (int index = 0; index < _obstacles.size; ++index) {
            const KernelPiece& obstacle = _s.pieces[_obstacles[index]];
            const int32_t fromX = obstacle.x - _dx;
            const int32_t fromY = obstacle.y - _dy;
            for (int m = 0; m < _moving.size; ++m) {
                const uint8_t mover = _moving[m];
                const KernelPiece& piece = _s.pieces[mover];
                if (piece.x != fromX || piece.y != fromY)
                    continue;
                if (Stops(obstacle.Type(), obstacle.value, piece.Type(), piece.value)) {
                    _obstacles.Push(mover);
                    _moving.EraseAt(m);
                }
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
        if (iteration == 0 && _moving.size == 0)
            return false;
        bool painted = false;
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
        const int found = FirstAt(x, y, -1);
        if (found < 0 || !IsMovable(_s.pieces[static_cast<size_t>(found)].Type()))
            return -1;
        return found;
    }

    // A sticky boss that cannot move on, or whose movable neighbour cannot, stops with its neighbours.
    bool Stick() {
        IndexList bosses;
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
            bosses.EraseAt(index);
            _moving.Remove(boss);
            if (!_obstacles.Contains(boss))
                _obstacles.Push(boss);
            for (int n = 0; n < neighbours.size; ++n) {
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

KernelSwipe StepSwipe(KernelState& state, int32_t width, int32_t height, KernelRules rules, int direction) {
    state.settled = KernelState::kNoSwipe;
    SwipeRun run(state, width, height, rules, direction);
    return run.Run();
}

}  // namespace CoreMechanic::Solver
