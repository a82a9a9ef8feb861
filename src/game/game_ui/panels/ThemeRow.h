#pragma once
// The settings' theme row: shows the player's theme choice ("System", "Light", "Dark" in the player's
// language) and moves to the next one when pressed; the change applies at once and is kept for later
// runs (Services::ThemePreference).

#include <cstddef>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/game_ui/PanelContext.h"
#include "game/services/ThemePreference.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class ThemeRow : public Engine::Component, public IPanelConstruct {
public:
    // The text id of a choice ("settings.themeDark").
    static const char* TextId(Services::ThemePreference::Choice choice);

    // Without the theme preference the row hides itself.
    void Construct(const PanelContext& context) override;

    // Set by the template.
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* value = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowState();

    Services::ThemePreference* _preference = nullptr;
    const Locale::Localization* _localization = nullptr;
    Locale::Localization* _listened = nullptr;
    Engine::SubscriptionHandle _changed;
    std::size_t _localeSubscription = 0;
};

}  // namespace GameUI::Panels
