#pragma once
// The answer of an entity whose cell a mover has just entered (Entity::OnPenetrated): a set of flags
// that the penetration pass carries out through the rule set's hooks.

#include <cstdint>

namespace CoreMechanic::Entities {

enum class PenetrationStrategy : int32_t {
    None = 0,
    Stop = 1,             // the penetrator stops moving
    Merge = 2,            // the rule set's merge hook runs
    Freeze = 4,           // carried in the answer; no action is attached to it
    KillPenetrator = 8,   // the penetrator leaves the board
    KillPenetrated = 16,  // the penetrated entity leaves the board
    MathGate = 32,        // the rule set's arithmetic-gate hook runs
};

constexpr PenetrationStrategy operator|(PenetrationStrategy a, PenetrationStrategy b) {
    return static_cast<PenetrationStrategy>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

constexpr PenetrationStrategy operator&(PenetrationStrategy a, PenetrationStrategy b) {
    return static_cast<PenetrationStrategy>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

constexpr PenetrationStrategy& operator|=(PenetrationStrategy& a, PenetrationStrategy b) {
    return a = a | b;
}

// True when every flag of `flag` is set in `value`.
constexpr bool HasFlag(PenetrationStrategy value, PenetrationStrategy flag) {
    return (value & flag) == flag;
}

}  // namespace CoreMechanic::Entities
