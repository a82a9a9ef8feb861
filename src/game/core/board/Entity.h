#pragma once
// The base of everything that stands on a board: its kind, its cell, and its answers to the two
// questions the swipe engine asks while it resolves a swipe. OnBlocking: does this entity stop a mover
// standing directly behind it that wants to step into its cell? OnPenetrated: a mover has just stepped
// into this entity's cell; what must happen? Entities are scene components on objects that the level
// builder creates from templates (or takes from the block and wall pools).

#include <functional>

#include "engine/core/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"

#include "game/core/board/CollisionStrategy.h"
#include "game/core/board/EntityTypes.h"
#include "game/core/board/PenetrationStrategy.h"
#include "game/services/NumbersDisplayType.h"

namespace Themes {
class Theme;
}

namespace CoreMechanic::Entities {

class Entity : public Engine::Component {
public:
    // The cell the entity stands in; (-1, -1) for a boss that stands on no cell. Written by the level
    // builder when it places the entity and by the swipe engine after every step.
    Engine::Vector2Int PositionInGrid;

    virtual bool IsMovable() const { return false; }
    virtual bool IsFrozen() const { return true; }
    virtual EntityTypes Type() const = 0;

    // Shrinks the entity to nothing over duration x r (r drawn per entity from [0.25, 1]) after delay
    // seconds. Nothing happens once the entity's object is destroyed.
    virtual void Hide(float duration, Engine::Ease ease, float delay);
    // Sets the scale to zero and grows it to one over duration x r (r drawn from [0.5, 2]) after delay.
    virtual void Show(float duration, Engine::Ease ease, float delay);

    // `mover` stands in the cell behind this one and wants to step in.
    virtual CollisionStrategy OnBlocking(Entity& mover) = 0;
    // `penetrator` has just stepped into this entity's cell. May play effects on this entity.
    virtual PenetrationStrategy OnPenetrated(Entity& penetrator) = 0;

    // Leaves the board during a swipe (with the kind's own animation). Entity: Destroy().
    virtual void Kill();
    // Leaves the board when it is cleared. Entity: destroys the scene object.
    virtual void Destroy();

    virtual void ChangeDisplayType(Services::NumbersDisplayType numbersDisplayType) {
        (void)numbersDisplayType;
    }
    // Obstacles (keys, locks, gates, magnets, moving walls, bosses on the board) take the theme's
    // obstacle material, made to stand out against its floor, and their numbers its colour; blocks and
    // walls have looks of their own.
    virtual void SetTheme(const Themes::Theme& theme);

protected:
    // The kill animation of Lock, MathGate and Block: scales the object to zero over `seconds` with
    // `ease`, then runs `then` (not at all if the object is destroyed first).
    void ShrinkThen(float seconds, Engine::Ease ease, std::function<void()> then);
};

}  // namespace CoreMechanic::Entities
