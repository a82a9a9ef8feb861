/*
 * Turns a routed pointer click into Clicked, dropped while not interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(Vector2 position) {
    (void)position;
    Click();
}

void Button::Click() {
    if (IsInteractable())
        Clicked.Raise();
}

}  // namespace Engine::UI
