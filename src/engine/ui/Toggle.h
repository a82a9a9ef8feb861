#pragma once
// An on/off switch: a click flips it and raises ValueChanged with the new state. Its check graphic
// (optional) is shown while it is on.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Toggle : public Selectable {
public:
    bool IsOn() const { return _isOn; }
    // Raises ValueChanged when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Graphic* CheckGraphic() const { return _check; }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(Vector2 position) override;

    Event<bool> ValueChanged;

private:
    void ShowCheck();

    Graphic* _check = nullptr;
    bool _isOn = true;
};

}  // namespace Engine::UI
