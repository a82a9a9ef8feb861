#pragma once
// A developer aid on a scene object: the pause keys (Space unless the controls say otherwise) toggle the game
// between paused (time scale 0) and normal speed, and a value written into `scale` is applied on the next
// frame.

#include "engine/scene/Component.h"

#include "game/game_input/Controls.h"

namespace Engine {
class FrameLoop;
class Input;
}  // namespace Engine

namespace Installers {

class TimeScaler : public Engine::Component {
public:
    // Both must outlive the component; `controls` names the pause keys.
    void Construct(const Engine::Input& input, Engine::FrameLoop& loop, GameInput::Controls controls = {});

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
    GameInput::Controls _controls;
    float _cachedScale = 1;
};

}  // namespace Installers
