#pragma once
// One scene: the tree of scene objects, their per-frame update and lookup by name. The composition
// root owns the scene and calls Update(deltaTime) once per frame in the update phase; the renderer
// only reads the tree (RootObjects, then children and transforms).
//
// Update runs Start for every component that is due, then Update for each, walking the tree depth
// first in sibling order. The set of components is taken when Update begins: a component added, or
// an object activated, during an update starts in the next frame. Objects destroyed during an update
// stay in memory until it ends, so destroying anything from a hook is safe. An exception from a hook
// ends that Update and propagates to the caller.
//
// Destroying the scene destroys every object in it; handles held elsewhere stay valid (destroyed).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/detail/SceneMemory.h"

namespace Engine {

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object with an identity local placement, under parent (null: a root). Throws
    // std::invalid_argument when the parent belongs to another scene, std::logic_error when the
    // parent is destroyed.
    std::shared_ptr<GameObject> CreateGameObject(std::string name, Transform* parent = nullptr);

    std::size_t RootCount() const { return _roots.count; }
    std::vector<std::shared_ptr<GameObject>> RootObjects() const;

    // The first object with that name in a depth-first walk of the tree; without includeInactive
    // only objects active in the hierarchy are considered. Null if there is none.
    std::shared_ptr<GameObject> Find(std::string_view name, bool includeInactive = false) const;

    // Throws std::logic_error when called from inside itself.
    void Update(float deltaTime);
    bool IsUpdating() const { return _updating; }

private:
    friend class GameObject;

    detail::SceneMemory* _memory = detail::SceneMemory::Create();
    GameObject::ChildList _roots;
    bool _updating = false;
    std::vector<Component*> _frameComponents;            // reused from frame to frame
    std::vector<std::shared_ptr<GameObject>> _released;  // destroyed during Update, freed at its end
};

}  // namespace Engine
