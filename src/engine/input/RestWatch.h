#pragma once
// Tells when the player has left the game alone: at rest once `settleSeconds` of game time have passed
// without input (a press, a drag, a move of the pointer, a key, a gamepad button or stick), awake again
// on the first frame with input or a Wake(). Effects that would otherwise never end (drifting dust, a
// scrolling floor, shines and blinks) settle while it is at rest, so a board nobody touches draws
// nothing; they resume in the frame that wakes it. Game time: a paused game (time scale 0) never
// comes to rest, and its effects stand still anyway.

#include "engine/scene/Component.h"

namespace Engine {

class Input;

class RestWatch : public Component {
public:
    static constexpr float kDefaultSettleSeconds = 3;

    // The input must outlive the component; settleSeconds > 0 and finite, std::invalid_argument
    // otherwise.
    void Construct(const Input& input, float settleSeconds = kDefaultSettleSeconds);

    bool AtRest() const { return _quietSeconds >= _settleSeconds; }
    // Counts as input: something the player is to see has begun (a stage, a theme).
    void Wake() { _quietSeconds = 0; }
    float SettleSeconds() const { return _settleSeconds; }

protected:
    void Update(float deltaTime) override;

private:
    const Input* _input = nullptr;
    float _settleSeconds = kDefaultSettleSeconds;
    float _quietSeconds = 0;
};

}  // namespace Engine
