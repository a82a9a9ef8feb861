#pragma once
// The tables of a breadth-first search over kernel states: the hashes of the states met, and the
// states of one layer packed to their live bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/core/solver/BoardKernel.h"

namespace CoreMechanic::Solver {

// The hashes of the states seen, open addressing with linear probing; 0 stands for an empty slot.
class VisitedSet {
public:
    // `slots` is a power of two: the table starts at that size and doubles when half full.
    explicit VisitedSet(size_t slots = size_t{1} << 16) : _slots(slots, 0) {}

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

// The states of one search layer, packed to their live bytes, each with a number of the search's own
// (the solver's node, the hint's first swipe).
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
        out[2] = state.settled;
        std::memcpy(out + 3, state.painted.data(), sizeof state.painted);
        std::memcpy(out + kHeader, state.pieces.data(), pieces);
    }
    size_t Size() const { return _offsets.size(); }
    uint32_t Node(size_t i) const { return _nodes[i]; }
    // Sets the live part of `state` (KernelState::AssignLive).
    void Read(size_t i, KernelState& state) const {
        const uint8_t* in = _bytes.data() + _offsets[i];
        state.count = in[0];
        state.won = in[1] != 0;
        state.settled = in[2];
        std::memcpy(state.painted.data(), in + 3, sizeof state.painted);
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
    static constexpr size_t kHeader = 3 + sizeof(KernelState::painted);
    std::vector<uint8_t> _bytes;
    std::vector<size_t> _offsets;
    std::vector<uint32_t> _nodes;
};

}  // namespace CoreMechanic::Solver
