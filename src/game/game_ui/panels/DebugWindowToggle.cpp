/*
 * The toggle callback has run by the end of Construct, or a warning stands in for it, so Start has
 * nothing left but removing the object.
 */
#include "game/game_ui/panels/DebugWindowToggle.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace GameUI::Panels {

void DebugWindowToggle::Construct(const PanelContext& context) {
    if (context.toggleDebugWindow)
        context.toggleDebugWindow();
    else
        Engine::Log::Warning("the developer window is not in this build");
}

void DebugWindowToggle::Start() {
    Owner().Destroy();
}

}  // namespace GameUI::Panels
