/*
 * Keeps a toggle's picture in step with its value, by swapping one image's sprite or by showing
 * and hiding a second object. Init finds the Toggle and subscribes to it; the setters call Init
 * first, so they work before any other set-up. User changes and silent changes both end in Show.
 */
#include "game/game_ui/panels/CustomToggle.h"

#include <stdexcept>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace GameUI::Panels {

// Repeated calls return early, so the toggle gets one subscription. The behaviour is checked
// before _toggle is set, so a bad value throws again on the next call.
void CustomToggle::Init() {
    if (_toggle != nullptr)
        return;
    switch (behaviour) {
        case ToggleBehaviour::None:
        case ToggleBehaviour::SpritesSwap:
        case ToggleBehaviour::ToggleGraphic:
            break;
        default:
            throw std::out_of_range("CustomToggle: behaviour " +
                                    std::to_string(static_cast<int32_t>(behaviour)) +
                                    " is none of None, SpritesSwap and ToggleGraphic");
    }
    _toggle = Owner().FindComponent<Engine::UI::Toggle>();
    if (_toggle == nullptr)
        throw std::logic_error("CustomToggle needs a Toggle on the same object");
    _toggle->ValueChanged.Subscribe([this](bool value) { OnValueChanged(value); });
}

void CustomToggle::SetIcons(const std::string& on, const std::string& off, Engine::Color color) {
    Init();
    if (graphic != nullptr)
        graphic->SetColor(color);
    if (behaviour == ToggleBehaviour::ToggleGraphic) {
        if (graphic != nullptr)
            graphic->SetSprite(on);
        if (toggler != nullptr) {
            toggler->SetSprite(off);
            toggler->SetColor(color);
        }
    } else if (behaviour == ToggleBehaviour::SpritesSwap) {
        toggleOn = on;
        toggleOff = off;
    }
    Show(_toggle->IsOn());
}

void CustomToggle::SetIsOnWithoutNotify(bool value) {
    Init();
    _toggle->SetIsOnWithoutNotify(value);
    // Shows the value directly, since a silent change is not meant to raise ValueChanged.
    Show(value);
}

void CustomToggle::OnValueChanged(bool value) {
    Show(value);
}

void CustomToggle::Show(bool value) {
    // Unequal means on: true with inverted set gives off, and false with inverted set gives on.
    const bool on = value != inverted;
    if (behaviour == ToggleBehaviour::SpritesSwap && graphic != nullptr)
        graphic->SetSprite(on ? toggleOn : toggleOff);
    else if (behaviour == ToggleBehaviour::ToggleGraphic && toggler != nullptr)
        toggler->Owner().SetActive(on);
}

}  // namespace GameUI::Panels
