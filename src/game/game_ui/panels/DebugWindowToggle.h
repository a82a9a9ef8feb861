#pragma once
// The component of the developer window's template (the "debugWindow" slot): built by
// IUIFactory::GetDebugWindow, it opens the developer window, or closes it when it is open, and then
// removes its own object. In a build without the window (the web build) it says so in the log.

#include "engine/scene/Component.h"

#include "game/game_ui/PanelContext.h"

namespace GameUI::Panels {

class DebugWindowToggle : public Engine::Component, public IPanelConstruct {
public:
    void Construct(const PanelContext& context) override;

protected:
    void Start() override;
};

}  // namespace GameUI::Panels
