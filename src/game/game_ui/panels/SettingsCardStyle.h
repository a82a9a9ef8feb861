#pragma once
// The look of a settings card in the current theme, shared by the settings window and the sliding
// panel's second page: the card in the theme's maze colour (opaque), every button's icon in the
// buttons' colour (but not the dimmed backdrop's), every label in the UI font and primary colour.

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI
namespace Themes {
struct ThemeUI;
}

namespace GameUI::Panels {

// `card` and `backdrop` may be null.
void StyleSettingsCard(Engine::GameObject& root, const Themes::ThemeUI& ui, Engine::UI::Image* card,
                       const Engine::UI::Button* backdrop);

// The image a button tints when pressed, its icon; null when it has none.
Engine::UI::Image* IconOf(const Engine::UI::Button* button);

}  // namespace GameUI::Panels
