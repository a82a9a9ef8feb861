#pragma once
// The game's components that UI templates may name, registered with the engine's template reader:
// LevelUI, TutorialUI, StageBar, StageBarNode, LoadingScreen, SafeArea and UIFlippable, with their
// serialized fields (references to elements by path, numbers, template names).

namespace Engine::UI {
class UITemplates;
}

namespace GameUI {

void RegisterPanelComponents(Engine::UI::UITemplates& templates);

}  // namespace GameUI
