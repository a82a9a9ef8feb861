#pragma once
// A swipe input read from the mouse: the left button held and the mouse position. Fires early beyond
// about 63.2 pixels (squared 4000). A complete alternative to MobileInput that the game does not bind.

#include "engine/input/Input.h"
#include "engine/tasks/Cancellation.h"

#include "game/game_input/SwipeInput.h"

namespace GameInput {

class PCInput final : public SwipeInput {
public:
    static constexpr float kEarlyThreshold = 4000.0f;

    // Detection starts at once: the first gesture can begin on the next frame. The device must outlive
    // the input.
    PCInput(const Engine::Input& device, Engine::Camera* mainCamera, Engine::CancellationToken ct);

    // The left mouse button is held on a press the UI did not claim.
    bool HasInput() const override { return Device().PointerHeld() && !Device().PointerClaimed(); }
    Engine::Vector2 ScreenPosition() const override { return Device().PointerPosition(); }
};

}  // namespace GameInput
