#include "game/game_input/MobileInput.h"

namespace GameInput {

MobileInput::MobileInput(const Engine::Input& device, Engine::Camera* mainCamera,
                         Engine::CancellationToken ct)
    : SwipeInput(device, mainCamera, ct, kEarlyThreshold) {
    Start();
}

bool MobileInput::HasInput() const {
    const Engine::Input& device = Device();
    // A press the UI took (one that began on a button or panel) is never a gesture.
    if (device.PointerClaimed())
        return false;
    for (int i = 0; i < device.TouchCount(); ++i) {
        if (device.GetTouch(i).phase != Engine::TouchPhase::Ended)
            return true;
    }
    return false;
}

Engine::Vector2 MobileInput::ScreenPosition() const {
    const Engine::Input& device = Device();
    return device.TouchCount() > 0 ? device.GetTouch(0).position : device.PointerPosition();
}

}  // namespace GameInput
