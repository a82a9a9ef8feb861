/*
 * Start is called here, not in the base constructor, because the loops need this class's HasInput
 * and ScreenPosition.
 */
#include "game/game_input/PCInput.h"

namespace GameInput {

PCInput::PCInput(const Engine::Input& device, Engine::Camera* mainCamera, Engine::CancellationToken ct)
    : SwipeInput(device, mainCamera, ct, kEarlyThreshold) {
    Start();
}

}  // namespace GameInput
