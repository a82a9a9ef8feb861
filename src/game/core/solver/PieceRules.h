#pragma once
// How the entity kinds answer one another on a kernel board, shared by the step-by-step and the
// line-at-a-time swipe: which kinds move, and which stop a mover that wants to step into their cell.

#include <array>
#include <cstdint>

#include "game/core/board/EntityTypes.h"

namespace CoreMechanic::Solver {

constexpr bool IsMovable(Entities::EntityTypes type) {
    using Entities::EntityTypes;
    return type == EntityTypes::Block || type == EntityTypes::MovingWall || type == EntityTypes::BossSticky ||
           type == EntityTypes::Key;
}

// Whether an entity of `type` holding `value` stops a mover of `moverType` holding `moverValue`.
constexpr bool Stops(Entities::EntityTypes type, int32_t value, Entities::EntityTypes moverType,
                     int32_t moverValue) {
    using Entities::EntityTypes;
    switch (type) {
        case EntityTypes::Block:
            return !(moverType == EntityTypes::Block && moverValue == value);
        case EntityTypes::Lock:
            return moverType != EntityTypes::Key;
        case EntityTypes::Wall:
        case EntityTypes::MovingWall:
        case EntityTypes::BossSticky:
        case EntityTypes::Key:
            return true;
        default:
            return false;
    }
}

// A set of cells as bits, bit y * width + x (painted cells).
inline void SetBit(std::array<uint64_t, 2>& bits, int32_t cell) {
    bits[static_cast<size_t>(cell >> 6)] |= uint64_t{1} << (cell & 63);
}
inline bool TestBit(const std::array<uint64_t, 2>& bits, int32_t cell) {
    return (bits[static_cast<size_t>(cell >> 6)] >> (cell & 63)) & 1u;
}

}  // namespace CoreMechanic::Solver
