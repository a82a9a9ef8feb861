#pragma once
// What the sliding settings panels share: buttons that roll out of the settings button one after
// another (from the panel's origin, growing from nothing, to where the template put them) and roll
// back in when the panel is dismissed. `time` is one roll, `delay` the step between two buttons.

#include <functional>

#include "engine/scene/Component.h"

#include "game/game_ui/IGameSettingsUI.h"

namespace Engine {
class GameObject;
}

namespace GameUI::Panels {

class SettingsSliderBase : public Engine::Component, public IGameSettingsUI {
public:
    // After rollDelay, moves target from the panel's origin to its place and grows it from scale 0 to
    // 1 over `time`, then calls onComplete.
    void RollOut(Engine::GameObject& target, float rollDelay, std::function<void()> onComplete);
    // After rollDelay, moves target back to the origin and shrinks it to nothing over `time`, then
    // calls onComplete when given.
    void RollIn(Engine::GameObject& target, float rollDelay, std::function<void()> onComplete = {});

    // Set by the template.
    float time = 0.2f;
    float delay = 0.06f;
};

}  // namespace GameUI::Panels
