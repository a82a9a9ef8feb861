#pragma once
// The settings' language row: shows the current locale's own name ("Deutsch", "日本語") and, when
// pressed, switches to the next locale of the tables (English first, then by tag, round again). The
// choice applies at once, every label on screen following, and is kept for later runs.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class LanguageRow : public Engine::Component, public IPanelConstruct {
public:
    // Without the localization the row stays empty; without a way to choose (chooseLocale) it only
    // shows the language.
    void Construct(const PanelContext& context) override;

    // The tag a press switches to.
    std::string NextTag() const;

    // Set by the template.
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* value = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowCurrent();

    Locale::Localization* _localization = nullptr;
    std::function<void(const std::string&)> _choose;
    std::size_t _subscription = 0;
};

}  // namespace GameUI::Panels
