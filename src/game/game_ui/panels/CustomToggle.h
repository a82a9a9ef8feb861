#pragma once
// A toggle control's look: beside the engine's Toggle on the same object, it shows the state either by
// swapping the sprite of `graphic` (SpritesSwap: toggleOn while on, toggleOff while off) or by
// showing `toggler` only while on (ToggleGraphic); `inverted` swaps what counts as on. The icons and
// their colour come from the theme through SetIcons.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Image;
class Toggle;
}  // namespace Engine::UI
namespace Engine {
struct Color;
}

namespace GameUI::Panels {

class CustomToggle : public Engine::Component {
public:
    enum class ToggleBehaviour : int32_t { None = 0, SpritesSwap = 1, ToggleGraphic = 2 };

    // Finds the toggle on the same object and follows its changes; once. Throws std::out_of_range for
    // a behaviour outside the enumeration and std::logic_error when the object has no toggle.
    void Init();
    void SetIcons(const std::string& on, const std::string& off, Engine::Color color);
    // Sets the state without raising the toggle's change event, then shows it.
    void SetIsOnWithoutNotify(bool value);
    void OnValueChanged(bool value);

    Engine::UI::Toggle* Toggle() const { return _toggle; }

    // Set by the template.
    ToggleBehaviour behaviour = ToggleBehaviour::SpritesSwap;
    std::string toggleOn;
    std::string toggleOff;
    Engine::UI::Image* graphic = nullptr;
    Engine::UI::Image* toggler = nullptr;
    bool inverted = false;

protected:
    void Start() override { Init(); }

private:
    void Show(bool value);

    Engine::UI::Toggle* _toggle = nullptr;
};

}  // namespace GameUI::Panels
