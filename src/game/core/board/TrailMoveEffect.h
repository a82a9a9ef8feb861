#pragma once
// A ribbon trail behind a sliding block, tinted with the block's colour when allowColorChange is set.
// Switching it on or off clears the ribbon drawn so far.

#include <cstdint>

#include "engine/core/Color.h"

#include "game/core/board/MoveEffect.h"

namespace CoreMechanic::Entities {

class TrailMoveEffect : public MoveEffect {
public:
    explicit TrailMoveEffect(bool allowColorChange = true) : allowColorChange(allowColorChange) {}

    void ChangeColor(Engine::Color color) override;
    void SetActive(bool isActive) override;

    Engine::Color Color() const { return _color; }
    // Counts the clears, so the renderer knows to drop the ribbon it has built up.
    uint32_t ClearCount() const { return _clearCount; }

    bool allowColorChange;

private:
    Engine::Color _color = Engine::Color::White();
    uint32_t _clearCount = 0;
};

}  // namespace CoreMechanic::Entities
