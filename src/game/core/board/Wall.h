#pragma once
// A static wall: stops every mover and is never entered. Walls come from the wall pool and go back to
// it when killed or destroyed (ReturnToPool); they keep their size when a board is hidden or shown.

#include <memory>

#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"

#include "game/core/board/Entity.h"

namespace CoreMechanic::Entities {

class Wall : public Entity {
public:
    EntityTypes Type() const override { return EntityTypes::Wall; }
    CollisionStrategy OnBlocking(Entity&) override { return CollisionStrategy::Stop; }
    PenetrationStrategy OnPenetrated(Entity&) override { return PenetrationStrategy::None; }

    void Hide(float, Engine::Ease, float) override {}
    void Show(float, Engine::Ease, float) override {}
    // Both hand the wall back to its pool at once.
    void Kill() override;
    void Destroy() override;

    // The theme's wall mesh (a random pick of its list) and platform material.
    void SetTheme(const Themes::Theme& theme) override;
    // Takes the mesh and material of another wall (the pool's themed original).
    void CopyLookFrom(const Wall& original);

    // The renderer of the wall's model, looked up among the children when not set.
    Engine::MeshRenderer* Renderer() const;

    // Raised with the wall when it leaves the board; the wall pool takes it back.
    Engine::Event<Wall&> ReturnToPool;

    mutable std::weak_ptr<Engine::MeshRenderer> wallRenderer;  // a cache of the lookup
};

}  // namespace CoreMechanic::Entities
