#pragma once
// Places a full-screen theme overlay (an image or a particle layer made from a UI template) on the UI
// root's canvas: its first child, so every panel draws over it, and deaf to the pointer, so a press on
// it reaches the panels below or becomes a swipe. Shared by the full-screen theme effects.

#include <memory>
#include <string_view>

namespace Engine {
class GameObject;
class TemplateRegistry;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
}

namespace Themes {

class FullscreenUIOverlay {
public:
    // The new overlay, or null when the template is unknown (logged once per name by the caller's
    // `reported` flag).
    static std::shared_ptr<Engine::GameObject> Spawn(const Engine::TemplateRegistry& templates,
                                                     Engine::UI::Canvas& canvas, std::string_view name,
                                                     bool& reported);
    // Destroys an overlay that still exists.
    static void Destroy(const std::shared_ptr<Engine::GameObject>& overlay);
};

}  // namespace Themes
