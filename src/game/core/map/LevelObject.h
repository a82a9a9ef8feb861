#pragma once
// The board's platform (one instance for the whole run): the platform, scaled to the board's width
// and depth in cells, the floor lying on it cell for cell, and under it the slab that shows the theme's
// platform material, reaching kRim beyond the cells on every side (kept so whatever the board's size),
// so pieces on the outer cells stand well inside the board. Pieces stand on the slab: their objects sit
// at height 0, the slab's top is at -0.5 and the floor just above it (the engine's mesh conventions).
// The level builder parents every placed entity to this object and moves the board by moving it.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class TemplateRegistry;
class Transform;
}  // namespace Engine

namespace CoreMechanic::Map {

class LevelObject : public Engine::Component {
public:
    // World units the slab reaches beyond the outer cells.
    static constexpr float kRim = 0.3f;

    // Registers the platform template under `name`: a root with this component and a "Platform" child,
    // which holds a "Slab" child with the platform renderer (the rounded slab until a theme names its
    // mesh) and a "Floor" child with the floor renderer. Throws std::invalid_argument when the name is
    // taken.
    static void RegisterTemplate(Engine::TemplateRegistry& registry, const std::string& name);

    Engine::Transform& PlatformTransform() const;
    Engine::Transform& FloorTransform() const;
    // Every renderer that shows the platform material.
    const std::vector<std::shared_ptr<Engine::MeshRenderer>>& PlatformRenderers() const {
        return platformRenderers;
    }
    // The renderer whose mesh is the platform mesh.
    Engine::MeshRenderer& PlatformRenderer() const { return *platformRenderer; }
    Engine::MeshRenderer& FloorRenderer() const { return *floorRenderer; }

    // Children of this object, set by the template.
    std::shared_ptr<Engine::GameObject> platformTransform;
    std::shared_ptr<Engine::GameObject> floorTransform;
    std::vector<std::shared_ptr<Engine::MeshRenderer>> platformRenderers;
    std::shared_ptr<Engine::MeshRenderer> platformRenderer;
    std::shared_ptr<Engine::MeshRenderer> floorRenderer;

protected:
    // Keeps the slab kRim beyond the cells of the platform's current size.
    void Update(float deltaTime) override;
};

}  // namespace CoreMechanic::Map
