#pragma once
// Opens the advertising SDK's support page when the control it is bound to (a button of the panel's
// template) is pressed. OnShowSupport can also be called on its own; without an SDK it logs that
// nothing opens.

#include "engine/scene/Component.h"

#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
}

namespace GameUI::Panels {

class ShowSupportEvent : public Engine::Component, public IPanelConstruct {
public:
    void Construct(const PanelContext& context) override { _sdk = context.sdk; }

    // Asks the SDK to open its support page (with no extra argument).
    void OnShowSupport();

    // Set by the template: the control that calls OnShowSupport.
    Engine::UI::Button* button = nullptr;

protected:
    void Start() override;

private:
    Services::IBrevokSdk* _sdk = nullptr;
};

}  // namespace GameUI::Panels
