#include "game/core/solver/Solver.h"

#include <algorithm>
#include <cstring>

namespace CoreMechanic::Solver {

namespace {

// The hashes of the states seen, open addressing with linear probing; 0 stands for an empty slot.
class VisitedSet {
public:
    VisitedSet() : _slots(1u << 16, 0) {}

    // False when the hash was there already.
    bool Insert(uint64_t hash) {
        if (hash == 0)
            hash = 1;
        if ((_size + 1) * 2 > _slots.size())
            Grow();
        return Place(_slots, hash);
    }
    size_t Bytes() const { return _slots.capacity() * sizeof(uint64_t); }
    // The bytes the next insertion may allocate (the larger table, while the old one is still held).
    size_t GrowthBytes() const { return (_size + 1) * 2 > _slots.size() ? 2 * Bytes() : 0; }

private:
    bool Place(std::vector<uint64_t>& slots, uint64_t hash) {
        const size_t mask = slots.size() - 1;
        for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
            if (slots[i] == hash)
                return false;
            if (slots[i] == 0) {
                slots[i] = hash;
                ++_size;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<uint64_t> larger(_slots.size() * 2, 0);
        _size = 0;
        for (uint64_t hash : _slots) {
            if (hash != 0)
                Place(larger, hash);
        }
        _slots.swap(larger);
    }

    std::vector<uint64_t> _slots;
    size_t _size = 0;
};

// The bytes a vector allocates to make room for `more` elements (it at least doubles when it grows).
template <typename T>
size_t VectorGrowth(const std::vector<T>& items, size_t more) {
    if (items.size() + more <= items.capacity())
        return 0;
    return std::max(items.capacity() * 2, items.size() + more) * sizeof(T);
}

// The states of one search layer, packed to their live bytes.
class Layer {
public:
    void Push(const KernelState& state, uint32_t node) {
        _offsets.push_back(_bytes.size());
        _nodes.push_back(node);
        const size_t pieces = sizeof(KernelPiece) * state.count;
        const size_t at = _bytes.size();
        _bytes.resize(at + kHeader + pieces);
        uint8_t* out = _bytes.data() + at;
        out[0] = state.count;
        out[1] = state.won ? 1 : 0;
        std::memcpy(out + 2, state.painted.data(), sizeof state.painted);
        std::memcpy(out + kHeader, state.pieces.data(), pieces);
    }
    size_t Size() const { return _offsets.size(); }
    uint32_t Node(size_t i) const { return _nodes[i]; }
    void Read(size_t i, KernelState& state) const {
        const uint8_t* in = _bytes.data() + _offsets[i];
        state = KernelState{};
        state.count = in[0];
        state.won = in[1] != 0;
        std::memcpy(state.painted.data(), in + 2, sizeof state.painted);
        std::memcpy(state.pieces.data(), in + kHeader, sizeof(KernelPiece) * state.count);
    }
    void Clear() {
        _bytes.clear();
        _offsets.clear();
        _nodes.clear();
    }
    size_t Bytes() const {
        return _bytes.capacity() + _offsets.capacity() * sizeof(size_t) +
               _nodes.capacity() * sizeof(uint32_t);
    }
    // The bytes pushing `state` may allocate.
    size_t GrowthBytes(const KernelState& state) const {
        return VectorGrowth(_bytes, kHeader + sizeof(KernelPiece) * state.count) + VectorGrowth(_offsets, 1) +
               VectorGrowth(_nodes, 1);
    }

private:
    static constexpr size_t kHeader = 2 + sizeof(KernelState::painted);
    std::vector<uint8_t> _bytes;
    std::vector<size_t> _offsets;
    std::vector<uint32_t> _nodes;
};

// How a state was reached: the state it came from and the swipe.
struct Node {
    uint32_t parent;
    uint8_t direction;
};

}  // namespace

SolveResult Solver::Solve(const BoardKernel& kernel, const SolveOptions& options) {
    SolveResult result;
    const KernelState& start = kernel.Start();
    VisitedSet visited;
    visited.Insert(start.Hash());
    std::vector<Node> nodes = {{0, 0}};
    result.states = 1;
    if (start.won) {
        result.solvable = true;
        return result;
    }

    if (result.states >= options.maxStates) {
        result.limitReached = true;
        return result;
    }

    Layer current;
    Layer next;
    current.Push(start, 0);
    // The bytes held by the tables now, and whether meeting one more state could take them past the
    // bound: checked before every new state is kept, with the growth of each table counted in full.
    const auto held = [&] {
        return static_cast<int64_t>(visited.Bytes() + nodes.capacity() * sizeof(Node) + current.Bytes() +
                                    next.Bytes());
    };
    const auto roomFor = [&](const KernelState& state) {
        const int64_t growth =
            static_cast<int64_t>(visited.GrowthBytes() + VectorGrowth(nodes, 1) + next.GrowthBytes(state));
        const int64_t now = held();
        result.memoryBytes = std::max(result.memoryBytes, now);
        return now + growth <= options.maxMemory;
    };
    int64_t expanded = 0;
    int64_t moves = 0;
    KernelState from;
    KernelState state;
    int64_t winner = -1;
    bool stopped = false;
    for (int32_t depth = 0; depth < options.maxSwipes && current.Size() > 0 && !stopped; ++depth) {
        for (size_t i = 0; i < current.Size() && !stopped; ++i) {
            ++expanded;
            current.Read(i, from);
            for (int direction = 0; direction < 4 && !stopped; ++direction) {
                state = from;
                if (!kernel.Swipe(state, direction).moved)
                    continue;
                ++moves;
                if (!roomFor(state)) {
                    result.limitReached = true;
                    result.memoryLimitReached = true;
                    stopped = true;
                    break;
                }
                if (!visited.Insert(state.Hash()))
                    continue;
                ++result.states;
                nodes.push_back({current.Node(i), static_cast<uint8_t>(direction)});
                const uint32_t node = static_cast<uint32_t>(nodes.size() - 1);
                if (state.won) {
                    winner = node;
                    stopped = true;
                } else if (result.states >= options.maxStates) {
                    result.limitReached = true;
                    stopped = true;
                } else {
                    next.Push(state, node);
                }
            }
        }
        std::swap(current, next);
        next.Clear();
    }
    result.memoryBytes = std::max(result.memoryBytes, held());
    result.branching = expanded > 0 ? static_cast<double>(moves) / static_cast<double>(expanded) : 0;
    if (winner < 0)
        return result;
    result.solvable = true;
    for (uint32_t node = static_cast<uint32_t>(winner); node != 0; node = nodes[node].parent)
        result.swipes.push_back(nodes[node].direction);
    std::reverse(result.swipes.begin(), result.swipes.end());
    Play(kernel, result.swipes, &result.merges);
    return result;
}

KernelState Solver::Play(const BoardKernel& kernel, const std::vector<int>& swipes, int32_t* merges) {
    KernelState state = kernel.Start();
    int32_t made = 0;
    for (int direction : swipes)
        made += kernel.Swipe(state, direction).merges;
    if (merges)
        *merges = made;
    return state;
}

const char* DirectionName(int direction) {
    static constexpr const char* kNames[] = {"Up", "Right", "Down", "Left"};
    return direction >= 0 && direction < 4 ? kNames[direction] : "";
}

const char* DirectionOption(int direction) {
    static constexpr const char* kNames[] = {"up", "right", "down", "left"};
    return direction >= 0 && direction < 4 ? kNames[direction] : "";
}

}  // namespace CoreMechanic::Solver
