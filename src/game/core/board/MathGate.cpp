/*
 * Answers a block's entry with flags, leaving the arithmetic to whoever carries them out.
 */
#include "game/core/board/MathGate.h"

#include <string>

namespace CoreMechanic::Entities {

PenetrationStrategy MathGate::OnPenetrated(Entity& penetrator) {
    if (penetrator.Type() != EntityTypes::Block)
        return PenetrationStrategy::None;
    return PenetrationStrategy::MathGate | PenetrationStrategy::KillPenetrated;
}

void MathGate::Kill() {
    ShrinkThen(0.2f, Engine::Ease::OutBack, [this] { Entity::Kill(); });
}

void MathGate::SetValue(int32_t value) {
    _value = value;
    // The value is already stored, so a gate without a label still has it; a label assigned later
    // shows nothing of it until the next SetValue.
    if (!text)
        return;
    std::string label(1, '+');
    label.append(std::to_string(value));
    text->SetText(std::move(label));
}

}  // namespace CoreMechanic::Entities
