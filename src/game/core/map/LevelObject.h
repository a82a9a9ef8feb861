#pragma once
// The board's platform (one instance for the whole run): the platform itself, scaled to the board's
// width and depth in cells, the floor lying on it, and the renderers that show the theme's platform and
// floor materials. The level builder parents every placed entity to this object and moves the board by
// moving it.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

#include "game/core/board/ModelRenderer.h"

namespace Engine {
class GameObject;
class TemplateRegistry;
class Transform;
}  // namespace Engine

namespace CoreMechanic::Map {

class LevelObject : public Engine::Component {
public:
    // Registers the platform template under `name`: a root with this component, a "Platform" child with
    // the platform renderer and a "Floor" child of it with the floor renderer. Throws
    // std::invalid_argument when the name is taken.
    static void RegisterTemplate(Engine::TemplateRegistry& registry, const std::string& name);

    Engine::Transform& PlatformTransform() const;
    Engine::Transform& FloorTransform() const;
    // Every renderer that shows the platform material.
    const std::vector<std::shared_ptr<Entities::ModelRenderer>>& PlatformRenderers() const {
        return platformRenderers;
    }
    // The renderer whose mesh is the platform mesh.
    Entities::ModelRenderer& PlatformRenderer() const { return *platformRenderer; }
    Entities::ModelRenderer& FloorRenderer() const { return *floorRenderer; }

    // Children of this object, set by the template.
    std::shared_ptr<Engine::GameObject> platformTransform;
    std::shared_ptr<Engine::GameObject> floorTransform;
    std::vector<std::shared_ptr<Entities::ModelRenderer>> platformRenderers;
    std::shared_ptr<Entities::ModelRenderer> platformRenderer;
    std::shared_ptr<Entities::ModelRenderer> floorRenderer;
};

}  // namespace CoreMechanic::Map
