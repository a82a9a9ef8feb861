#pragma once
// Operations that turn a copy of a stage into a replay variant: quarter and half turns, mirror images,
// and block values shifted by one. Draws come from Random::Global(), inside the caller's random scope.
// Content, order and the stored hash, kind and tutorial of the stage are never changed.

#include <cstdint>

#include "engine/core/Vector2Int.h"

#include "game/core/map/LevelGrid.h"

namespace CoreMechanic::Map {

class LevelMutator {
public:
    // Maps a position given the bound L (the largest cell: width - 1, height - 1).
    using PositionMap = Engine::Vector2Int (*)(Engine::Vector2Int bound, Engine::Vector2Int position);

    static Engine::Vector2Int ReflectHorizontal(Engine::Vector2Int bound, Engine::Vector2Int position);
    static Engine::Vector2Int ReflectVertical(Engine::Vector2Int bound, Engine::Vector2Int position);
    static Engine::Vector2Int Rotate90(Engine::Vector2Int bound, Engine::Vector2Int position);
    static Engine::Vector2Int Rotate180(Engine::Vector2Int bound, Engine::Vector2Int position);
    static Engine::Vector2Int Rotate270(Engine::Vector2Int bound, Engine::Vector2Int position);

    // One draw in [0, 2): 0 mirrors left-right, 1 top-bottom.
    static void Mirror(LevelGrid& stage);
    static void Mirror(LevelGrid& stage, PositionMap reflector);
    // One draw in [0, 3): 0 turns by 90, 1 by 180, 2 by 270 degrees.
    static void Rotate(LevelGrid& stage);
    // Maps every position and the size (a quarter turn swaps width and height).
    static void Rotate(LevelGrid& stage, PositionMap rotor);
    // Shifts block and merge-target values by +1, or by -1 (one draw) when the smallest value is
    // above 1, so values never fall below 1 this way.
    static void ChangeValue(LevelGrid& stage);
    // Shifts by the given amount without drawing. Throws std::out_of_range, changing nothing, when a
    // value would leave the 32-bit range.
    static void ChangeValue(LevelGrid& stage, int32_t shift);
};

}  // namespace CoreMechanic::Map
