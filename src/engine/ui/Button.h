#pragma once
// A push button: Clicked is raised when a press that began on it is released over it while it is
// interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable {
public:
    void OnPointerClick(Vector2 position) override;
    // Raises Clicked as a click would (when interactable); for keyboard shortcuts and scripts.
    void Click();

    Event<> Clicked;
};

}  // namespace Engine::UI
