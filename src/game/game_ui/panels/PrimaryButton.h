#pragma once
// Marks the button of its object as its panel's primary one (retry, take the reward): the button a
// gamepad's confirm (South, A on most pads) presses. Of the marked buttons that are active and
// interactable, the one made last is pressed, so a panel over another answers first.

#include <vector>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Button;
}

namespace GameUI::Panels {

class PrimaryButton : public Engine::Component {
public:
    // The button confirm presses now, or null when no marked button can be pressed.
    static Engine::UI::Button* Current();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::vector<PrimaryButton*>& Live();
};

}  // namespace GameUI::Panels
