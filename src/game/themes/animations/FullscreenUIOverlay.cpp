/*
 * Instantiates an overlay template under a canvas and strips it of pointer handling, and destroys
 * overlays with a guard for null or already destroyed ones. No state is kept here: the caller
 * holds the overlay and the flag that limits the missing-template warning to one.
 */
#include "game/themes/animations/FullscreenUIOverlay.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Themes {

std::shared_ptr<Engine::GameObject> FullscreenUIOverlay::Spawn(const Engine::TemplateRegistry& templates,
                                                               Engine::UI::Canvas& canvas,
                                                               std::string_view name, bool& reported) {
    Engine::Transform& parent = canvas.Owner().Transform();
    std::shared_ptr<Engine::GameObject> overlay = templates.TryInstantiate(name, &parent);
    if (!overlay) {
        if (!reported)
            Engine::Log::Warning("no UI template named '" + std::string(name) + "' for a theme overlay");
        reported = true;
        return nullptr;
    }
    overlay->Transform().SetAsFirstSibling();
    // Decoration only: whatever the template says, nothing in it takes a press.
    for (const auto& graphic : overlay->GetComponentsInChildren<Engine::UI::Graphic>(true))
        graphic->SetPointerTarget(false);
    // Callers may count on a canvas group: the image effect fetches it after Spawn and uses it
    // unchecked.
    std::shared_ptr<Engine::UI::CanvasGroup> group = overlay->GetComponent<Engine::UI::CanvasGroup>();
    if (!group)
        group = overlay->AddComponent<Engine::UI::CanvasGroup>();
    group->SetBlocksPointer(false);
    group->SetInteractable(false);
    return overlay;
}

// A caller can pass the result of a weak pointer's lock() directly, since null does nothing.
void FullscreenUIOverlay::Destroy(const std::shared_ptr<Engine::GameObject>& overlay) {
    if (overlay && !overlay->IsDestroyed())
        overlay->Destroy();
}

}  // namespace Themes
