#pragma once
// A developer aid on a scene object: Space toggles the game between paused (time scale 0) and normal
// speed, and a value written into `scale` is applied on the next frame.

#include "engine/scene/Component.h"

namespace Engine {
class FrameLoop;
class Input;
}  // namespace Engine

namespace Installers {

class TimeScaler : public Engine::Component {
public:
    // Both must outlive the component.
    void Construct(const Engine::Input& input, Engine::FrameLoop& loop);

    // The engine's current time scale.
    float Scale() const;
    void SetScale(float value);

    float scale = 1;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    const Engine::Input* _input = nullptr;
    Engine::FrameLoop* _loop = nullptr;
    float _cachedScale = 1;
};

}  // namespace Installers
