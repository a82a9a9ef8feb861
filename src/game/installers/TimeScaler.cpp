/*
 * Sets the frame loop's time scale from the pause key and from the public field, with _cachedScale
 * telling when the field was written. Construct must come before Start, which already uses the
 * loop.
 */
#include "game/installers/TimeScaler.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"

namespace Installers {

void TimeScaler::Construct(const Engine::Input& input, Engine::FrameLoop& loop,
                           GameInput::Controls controls) {
    _controls = std::move(controls);
    _input = &input;
    _loop = &loop;
}

float TimeScaler::Scale() const {
    return _loop->TimeScale();
}

void TimeScaler::SetScale(float value) {
    scale = _cachedScale = value;
    _loop->SetTimeScale(value);
}

void TimeScaler::Start() {
    SetScale(1);
}

void TimeScaler::Update(float deltaTime) {
    (void)deltaTime;
    // Scales within 0.5 of 1 count as running: 0.8 goes to 0, while 0 and 2 go to 1.
    if (_controls.Pressed(*_input, GameInput::Action::Pause))
        SetScale(std::fabs(_loop->TimeScale() - 1) < 0.5f ? 0.0f : 1.0f);
    // SetScale keeps both values equal, so a difference means an outside write.
    if (std::fabs(_cachedScale - scale) > std::numeric_limits<float>::min()) {
        _cachedScale = scale;
        _loop->SetTimeScale(scale);
    }
}

}  // namespace Installers
