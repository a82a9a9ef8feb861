#pragma once
// Registers the components of the maze bars, their player and level icons and the boss panels with
// the UI template reader, so their templates under assets/ui/panels can name them.

namespace Engine::UI {
class UITemplates;
}

namespace GameUI::Panels {

void RegisterMazeAndBossComponents(Engine::UI::UITemplates& templates);

}  // namespace GameUI::Panels
