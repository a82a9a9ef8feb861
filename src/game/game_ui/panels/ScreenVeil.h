#pragma once
// A veil of the screen's background colour over the whole UI root, transparent until asked: reduced
// motion fades the board out behind it and back in (LevelAnimator), in place of the slides. It takes
// no presses.

#include <memory>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Image;
}

namespace GameUI::Panels {

class ScreenVeil : public Engine::Component {
public:
    // A stretched child of `parent` (the UI root's canvas object) with the veil on it.
    static ScreenVeil& Create(Engine::GameObject& parent);

    // Takes the veil to `opacity` (0 none, 1 whole) of `color` over `seconds` of game time.
    Engine::Task<> FadeTo(Engine::Color color, float opacity, float seconds);
    float Opacity() const;

private:
    Engine::UI::Image* _image = nullptr;
};

}  // namespace GameUI::Panels
