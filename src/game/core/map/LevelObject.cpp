#include "game/core/map/LevelObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

namespace CoreMechanic::Map {

void LevelObject::RegisterTemplate(Engine::TemplateRegistry& registry, const std::string& name) {
    registry.Register(name, [](Engine::GameObject& object) {
        auto level = object.AddComponent<LevelObject>();
        // Scaled by the builder: x and z to the board's size in cells.
        level->platformTransform = object.CreateChild("Platform");
        std::shared_ptr<Engine::GameObject> slab = level->platformTransform->CreateChild("Slab");
        level->platformRenderer = slab->AddComponent<Engine::MeshRenderer>("roundedPlatform", nullptr);
        // The slab and floor lie under every piece: drawn after them, the covered pixels are not shaded.
        level->platformRenderer->SetDrawnLast(true);
        level->platformRenderers.push_back(level->platformRenderer);

        // The floor covers the cells, so its texture tiles once per cell.
        level->floorTransform = level->platformTransform->CreateChild("Floor");
        level->floorRenderer = level->floorTransform->AddComponent<Engine::MeshRenderer>("floor", nullptr);
        level->floorRenderer->SetDrawnLast(true);
    });
}

void LevelObject::Update(float deltaTime) {
    (void)deltaTime;
    // The slab inherits the platform's scale, so its own scale must cancel that out for the rim.
    // At 4 cells it is 1 + 0.6 / 4 = 1.15, and 4 * 1.15 = 4.6: 0.3 beyond each side. A zero size
    // would divide by zero, so the last scale stays.
    const Engine::Vector3 cells = platformTransform->Transform().LocalScale();
    if (cells.x <= 0 || cells.z <= 0)
        return;
    platformRenderer->Transform().SetLocalScale(
        {1.0f + 2.0f * kRim / cells.x, 1.0f, 1.0f + 2.0f * kRim / cells.z});
}

Engine::Transform& LevelObject::PlatformTransform() const {
    return platformTransform->Transform();
}

Engine::Transform& LevelObject::FloorTransform() const {
    return floorTransform->Transform();
}

}  // namespace CoreMechanic::Map
