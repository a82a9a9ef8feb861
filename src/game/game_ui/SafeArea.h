#pragma once
// Fits its UI element to the screen's safe area (the part of the screen clear of notches and rounded
// corners; the whole window on desktop): its anchors become the safe rectangle as fractions of the
// screen, so children laid out inside it stay clear. Follows changes of the screen or safe area.

#include "engine/scene/Component.h"
#include "engine/ui/Geometry2D.h"

namespace GameUI {

class SafeArea : public Engine::Component {
public:
    // Sets the anchors from the canvas's screen and safe area now.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void Update(float deltaTime) override;

private:
};

}  // namespace GameUI
