#pragma once
// Reads the game's UI data from the assets folder into the engine UI: the sprite names the themes and
// templates use (ui/sprites.json), the panel templates (ui/panels/NAME.json, registered as NAME) with
// the game's panel components and the localized labels, and which template each panel slot uses
// (ui/templates.json). Throws Engine::UI::UITemplateError or GameUI::UILoadError naming the file and member
// of a bad file.

#include <filesystem>

#include "game/game_ui/UITemplatesConfig.h"

namespace Engine {
class TemplateRegistry;
}
namespace Engine::UI {
class UISystem;
}
namespace Locale {
class Localization;
}

namespace GameUI {

// Labels that name a text id take it from `localization`, which must outlive every panel made.
UITemplatesConfig LoadUIAssets(const std::filesystem::path& assetsDirectory, Engine::UI::UISystem& ui,
                               Engine::TemplateRegistry& templates, Locale::Localization& localization);

}  // namespace GameUI
