#pragma once
// The settings' reduced-motion row: shows whether motion is reduced ("On"/"Off" in the player's
// language) and flips it when pressed; the change applies at once and is kept for later runs.

#include <cstddef>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class MotionRow : public Engine::Component, public IPanelConstruct {
public:
    static constexpr const char* kOn = "settings.on";
    static constexpr const char* kOff = "settings.off";

    // Without the motion switch the row hides itself.
    void Construct(const PanelContext& context) override;

    // Set by the template.
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* value = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowState();

    Services::MotionPreference* _motion = nullptr;
    const Locale::Localization* _localization = nullptr;
    Locale::Localization* _listened = nullptr;
    Engine::SubscriptionHandle _changed;
    std::size_t _localeSubscription = 0;
};

}  // namespace GameUI::Panels
