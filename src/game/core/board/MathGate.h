#pragma once
// An arithmetic gate: lets every mover in; a block that passes it gains the gate's value and the gate
// leaves the board (it shrinks away before its object is destroyed). Its label shows "+value".

#include <cstdint>
#include <memory>

#include "engine/render/TextLabel.h"

#include "game/core/board/Entity.h"

namespace CoreMechanic::Entities {

class MathGate : public Entity {
public:
    EntityTypes Type() const override { return EntityTypes::MathGate; }
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::None; }
    // A block: MathGate + KillPenetrated. Anything else: None.
    PenetrationStrategy OnPenetrated(Entity& penetrator) override;
    // Shrinks over 0.2 s (out-back), then the object is destroyed.
    void Kill() override;

    int32_t Value() const { return _value; }
    // Stores the value and shows it as "+" and its decimal digits.
    void SetValue(int32_t value);

    std::shared_ptr<Engine::TextLabel> text;  // a child object's label

private:
    int32_t _value = 0;
};

}  // namespace CoreMechanic::Entities
