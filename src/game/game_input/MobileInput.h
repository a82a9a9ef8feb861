#pragma once
// The swipe input the game binds on every platform: the first touch, which on desktop is the mouse
// with its left button down. Fires early beyond 50 pixels (squared 2500).

#include "engine/input/Input.h"
#include "engine/tasks/Cancellation.h"

#include "game/game_input/SwipeInput.h"

namespace GameInput {

class MobileInput final : public SwipeInput {
public:
    static constexpr float kEarlyThreshold = 2500.0f;

    // Detection starts at once: the first gesture can begin on the next frame. The device must outlive
    // the input.
    MobileInput(const Engine::Input& device, Engine::Camera* mainCamera, Engine::CancellationToken ct);

    // At least one touch is on the screen (a touch lifted this frame no longer counts) and the UI did
    // not claim it.
    bool HasInput() const override;
    // The position of touch 0; with no touch, where the pointer was last.
    Engine::Vector2 ScreenPosition() const override;
};

}  // namespace GameInput
