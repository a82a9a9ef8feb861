#include "game/core/map/LevelObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

namespace CoreMechanic::Map {

void LevelObject::RegisterTemplate(Engine::TemplateRegistry& registry, const std::string& name) {
    registry.Register(name, [](Engine::GameObject& object) {
        auto level = object.AddComponent<LevelObject>();
        level->platformTransform = object.CreateChild("Platform");
        // The platform is a slab whose top lies at height 0, so pieces stand on it.
        level->platformTransform->Transform().SetLocalPosition({0, -0.25f, 0});
        level->platformTransform->Transform().SetLocalScale({1, 0.5f, 1});
        level->platformRenderer = level->platformTransform->AddComponent<Entities::ModelRenderer>();
        level->platformRenderer->SetMesh("Platform");
        level->platformRenderers.push_back(level->platformRenderer);

        level->floorTransform = level->platformTransform->CreateChild("Floor");
        level->floorTransform->Transform().SetLocalPosition({0, 0.501f, 0});
        level->floorRenderer = level->floorTransform->AddComponent<Entities::ModelRenderer>();
        level->floorRenderer->SetMesh("Quad");
    });
}

Engine::Transform& LevelObject::PlatformTransform() const {
    return platformTransform->Transform();
}

Engine::Transform& LevelObject::FloorTransform() const {
    return floorTransform->Transform();
}

}  // namespace CoreMechanic::Map
