/*
 * Paints the buttons, card and labels found under a root object from one theme's colours and font.
 */
#include "game/game_ui/panels/SettingsCardStyle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/themes/ThemeUI.h"

namespace GameUI::Panels {

Engine::UI::Image* IconOf(const Engine::UI::Button* button) {
    // The cast gives null both for a button without a target graphic and for a graphic that is not
    // an Image.
    return button != nullptr ? dynamic_cast<Engine::UI::Image*>(button->TargetGraphic()) : nullptr;
}

void StyleSettingsCard(Engine::GameObject& root, const Themes::ThemeUI& ui, Engine::UI::Image* card,
                       const Engine::UI::Button* backdrop) {
    for (const auto& button : root.GetComponentsInChildren<Engine::UI::Button>(true)) {
        // The backdrop is itself a button under the root, so it is skipped by pointer to keep its
        // own colour.
        if (Engine::UI::Image* image = IconOf(button.get()); image != nullptr && button.get() != backdrop)
            image->SetColor(ui.uiButtonsColor);
    }
    if (card != nullptr)
        card->SetColor(ui.uiMazeColor.WithAlpha(1));
    for (const auto& text : root.GetComponentsInChildren<Engine::UI::Text>(true)) {
        text->SetFont(ui.uiFont);
        text->SetColor(ui.uiPrimaryColor);
    }
}

}  // namespace GameUI::Panels
