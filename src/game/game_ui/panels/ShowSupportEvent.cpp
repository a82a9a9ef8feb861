/*
 * Ties a template button to the SDK's support page: Start subscribes the click, and OnShowSupport
 * uses the SDK pointer taken in Construct, logging a warning when it is null.
 */
#include "game/game_ui/panels/ShowSupportEvent.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include "game/services/IBrevokSdk.h"

namespace GameUI::Panels {

void ShowSupportEvent::Start() {
    if (button != nullptr)
        button->Clicked.Subscribe([this] { OnShowSupport(); });
}

void ShowSupportEvent::OnShowSupport() {
    if (_sdk == nullptr) {
        Engine::Log::Warning("support: no advertising SDK to open the support page");
        return;
    }
    _sdk->OpenSupportPage("");
}

}  // namespace GameUI::Panels
