/*
 * Sends a wall back through ReturnToPool in place of the base removal, and dresses it from a theme
 * or from another wall.
 */
#include "game/core/board/Wall.h"

#include "engine/scene/GameObject.h"

#include "game/themes/Theme.h"

namespace CoreMechanic::Entities {

void Wall::Kill() {
    ReturnToPool.Raise(*this);
}

void Wall::Destroy() {
    ReturnToPool.Raise(*this);
}

Engine::MeshRenderer* Wall::Renderer() const {
    std::shared_ptr<Engine::MeshRenderer> renderer = wallRenderer.lock();
    // An unset and an expired cache both lock to null, so a replaced model is found on the next
    // call.
    if (!renderer) {
        renderer = Owner().GetComponentInChildren<Engine::MeshRenderer>(true);
        wallRenderer = renderer;
    }
    return renderer.get();
}

void Wall::SetTheme(const Themes::Theme& theme) {
    Engine::MeshRenderer* renderer = Renderer();
    if (!renderer)
        return;
    // A theme that offers no wall mesh leaves the mesh name empty.
    renderer->SetMesh(theme.WallMesh().value_or(""));
    renderer->SetSharedMaterial(theme.platformMaterial);
}

void Wall::CopyLookFrom(const Wall& original) {
    Engine::MeshRenderer* from = original.Renderer();
    Engine::MeshRenderer* to = Renderer();
    if (!from || !to)
        return;
    // Copying the name keeps the original's random pick; SetTheme would draw again.
    to->SetMesh(from->MeshName());
    to->SetSharedMaterial(from->SharedMaterial());
}

}  // namespace CoreMechanic::Entities
