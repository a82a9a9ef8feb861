/*
 * Rewrites a stage in place, moving entities with a position map or shifting their values. Each
 * operation has two forms: the one without a choice argument draws from Random::Global() and
 * passes its pick to the other, which does the work without drawing. Use the second form to apply
 * a known choice without advancing the random sequence.
 */
#include "game/core/map/LevelMutator.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"

namespace CoreMechanic::Map {

using Engine::Vector2Int;
using Entities::EntityTypes;

namespace {

// The maps work in 64 bits and wrap back to 32, so unvalidated positions cannot overflow.
Vector2Int Make(int64_t x, int64_t y) {
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

int32_t Shifted(int32_t value, int32_t shift) {
    return static_cast<int32_t>(static_cast<int64_t>(value) + shift);
}

// The far corner cell, not the size: a 4x3 board gives (3, 2), so reflecting x = 0 lands on 3, the
// last column.
Vector2Int Bound(const LevelGrid& stage) {
    return Make(static_cast<int64_t>(stage.Size().x) - 1, static_cast<int64_t>(stage.Size().y) - 1);
}

}  // namespace

Vector2Int LevelMutator::ReflectHorizontal(Vector2Int bound, Vector2Int position) {
    return Make(static_cast<int64_t>(bound.x) - position.x, position.y);
}

Vector2Int LevelMutator::ReflectVertical(Vector2Int bound, Vector2Int position) {
    return Make(position.x, static_cast<int64_t>(bound.y) - position.y);
}

// The result lies on the turned board. On a 4x3 board with bound (3, 2), cell (3, 0) goes to (2 -
// 0, 3) = (2, 3), the far corner of the new 3x4 board.
Vector2Int LevelMutator::Rotate90(Vector2Int bound, Vector2Int position) {
    return Make(static_cast<int64_t>(bound.y) - position.y, position.x);
}

Vector2Int LevelMutator::Rotate180(Vector2Int bound, Vector2Int position) {
    return Make(static_cast<int64_t>(bound.x) - position.x, static_cast<int64_t>(bound.y) - position.y);
}

// Undoes Rotate90 when given the turned board's bound: with (2, 3), cell (2, 3) returns to (3, 3 -
// 2 - 1 + 0) only through that bound, so do not reuse the old one.
Vector2Int LevelMutator::Rotate270(Vector2Int bound, Vector2Int position) {
    return Make(position.y, static_cast<int64_t>(bound.x) - position.x);
}

void LevelMutator::Mirror(LevelGrid& stage) {
    Mirror(stage, Engine::Random::Global().Range(0, 2) == 0 ? &ReflectHorizontal : &ReflectVertical);
}

void LevelMutator::Mirror(LevelGrid& stage, PositionMap reflector) {
    const Vector2Int bound = Bound(stage);
    for (EntityDescription& description : stage.Entities())
        description.position = reflector(bound, description.position);
}

void LevelMutator::Rotate(LevelGrid& stage) {
    static constexpr PositionMap kRotors[] = {&Rotate90, &Rotate180, &Rotate270};
    Rotate(stage, kRotors[Engine::Random::Global().Range(0, 3)]);
}

void LevelMutator::Rotate(LevelGrid& stage, PositionMap rotor) {
    // Both are taken before anything changes, because the maps need the bound of the board as it
    // was before the turn.
    const Vector2Int size = stage.Size();
    const Vector2Int bound = Bound(stage);
    for (EntityDescription& description : stage.Entities())
        description.position = rotor(bound, description.position);
    // The size is the far corner (w, h) turned about the doubled bound (2w, 2h).
    stage.SetSize(rotor(Make(2 * static_cast<int64_t>(size.x), 2 * static_cast<int64_t>(size.y)), size));
}

// A smallest value of 1 or less always gives +1 and makes no draw, so how far the random sequence
// advances depends on the stage.
void LevelMutator::ChangeValue(LevelGrid& stage) {
    int32_t shift = 1;
    if (stage.MinValue() > 1)
        shift = Engine::Random::Global().Range(0, 2) == 0 ? 1 : -1;
    ChangeValue(stage, shift);
}

void LevelMutator::ChangeValue(LevelGrid& stage, int32_t shift) {
    // Every value must stay a 32-bit integer, as validation requires; nothing changes otherwise.
    auto fits = [shift](int32_t value) {
        const int64_t shifted = static_cast<int64_t>(value) + shift;
        return shifted >= std::numeric_limits<int32_t>::min() &&
               shifted <= std::numeric_limits<int32_t>::max();
    };
    // Checking everything before the first write is what makes a throw leave the stage unchanged.
    // The loops here and below must pick the same entity kinds, or a value could be shifted
    // unchecked.
    bool allFit = fits(stage.MinValue()) && fits(stage.MaxValue());
    for (const EntityDescription& description : stage.Entities()) {
        if (description.type == EntityTypes::Block || description.type == EntityTypes::BossMergeTarget)
            allFit = allFit && fits(description.extraValue);
    }
    if (!allFit)
        throw std::out_of_range("shifting the values by " + std::to_string(shift) +
                                " would leave the 32-bit range");
    for (EntityDescription& description : stage.Entities()) {
        if (description.type == EntityTypes::Block || description.type == EntityTypes::BossMergeTarget)
            description.extraValue = Shifted(description.extraValue, shift);
    }
    // The stored range moves with the values, so a later ChangeValue(stage) decides on the current
    // smallest value.
    stage.SetMinValue(Shifted(stage.MinValue(), shift));
    stage.SetMaxValue(Shifted(stage.MaxValue(), shift));
}

}  // namespace CoreMechanic::Map
