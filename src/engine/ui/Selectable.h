#pragma once
// The base of the UI's controls (buttons, toggles, sliders): an interactable flag, and the look of its
// target graphic (by default the graphic on the same object) as a tint: normal, pressed while the
// pointer holds it, dimmed while it cannot be used. A control takes pointer input only while it is
// interactable and every canvas group above it is; a press on a control that cannot be used is still
// taken by the UI (it is no swipe) but does nothing.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace Engine::UI {

class Graphic;

class Selectable : public Component, public IPointerHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // The own flag and those of the canvas groups above, as of the last layout.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // Null: the graphic on the same object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _target = graphic; }

    Color NormalTint() const { return _normal; }
    Color PressedTint() const { return _pressedTint; }
    Color DisabledTint() const { return _disabled; }
    void SetTints(Color normal, Color pressed, Color disabled);

    void OnPointerDown(Vector2 position) override;
    void OnPointerUp(Vector2 position) override;

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;
    // Applies the tint for the current state now.
    void RefreshLook();

private:
    Graphic* _target = nullptr;
    Color _normal = Color::White();
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color _disabled{0.78f, 0.78f, 0.78f, 0.5f};
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace Engine::UI
