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

ModelRenderer* Wall::Renderer() const {
    std::shared_ptr<ModelRenderer> renderer = wallRenderer.lock();
    if (!renderer) {
        renderer = Owner().GetComponentInChildren<ModelRenderer>(true);
        wallRenderer = renderer;
    }
    return renderer.get();
}

void Wall::SetTheme(const Themes::Theme& theme) {
    ModelRenderer* renderer = Renderer();
    if (!renderer)
        return;
    renderer->SetMesh(theme.WallMesh().value_or(""));
    renderer->SetSharedMaterial(theme.platformMaterial);
}

void Wall::CopyLookFrom(const Wall& original) {
    ModelRenderer* from = original.Renderer();
    ModelRenderer* to = Renderer();
    if (!from || !to)
        return;
    to->SetMesh(from->Mesh());
    to->SetSharedMaterial(from->SharedMaterial());
}

}  // namespace CoreMechanic::Entities
