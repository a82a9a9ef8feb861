/*
 * Stores an on/off state and shows or hides the check graphic before ValueChanged is raised, so
 * handlers find both up to date; setting the state it already has raises nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool value) {
    if (value == _isOn)
        return;
    SetIsOnWithoutNotify(value);
    ValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _check = graphic;
    ShowCheck();
}

void Toggle::OnPointerClick(Vector2 position) {
    (void)position;
    if (IsInteractable())
        SetIsOn(!_isOn);
}

void Toggle::ShowCheck() {
    if (_check != nullptr)
        _check->SetEnabled(_isOn);
}

}  // namespace Engine::UI
