/*
 * Keeps a control's tint in step with whether it can be used and whether it is held. The setters
 * and pointer events change the state and then call RefreshLook; Update repeats that call because
 * the canvas group state, read from the RectTransform's last layout, can change without a call to
 * the control.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    if (!value)
        _pressed = false;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled())
        return false;
    const RectTransform* rect = Owner().FindComponent<RectTransform>();
    return rect == nullptr || rect->LastState().interactable;
}

Graphic* Selectable::TargetGraphic() const {
    return _target != nullptr ? _target : Owner().FindComponent<Graphic>();
}

void Selectable::SetTints(Color normal, Color pressed, Color disabled) {
    _normal = normal;
    _pressedTint = pressed;
    _disabled = disabled;
    RefreshLook();
}

void Selectable::OnPointerDown(Vector2 position) {
    (void)position;
    _pressed = IsInteractable();
    RefreshLook();
}

void Selectable::OnPointerUp(Vector2 position) {
    (void)position;
    _pressed = false;
    RefreshLook();
}

void Selectable::Update(float deltaTime) {
    (void)deltaTime;
    RefreshLook();
}

void Selectable::OnDisable() {
    // UISystem passes pointer events to active, enabled handlers, so the release of a held control
    // would not arrive once it is disabled.
    _pressed = false;
}

void Selectable::RefreshLook() {
    Graphic* target = TargetGraphic();
    if (target == nullptr)
        return;
    if (!IsInteractable())
        target->SetTint(_disabled);
    else
        target->SetTint(_pressed ? _pressedTint : _normal);
}

}  // namespace Engine::UI
