#pragma once
// A scene object: a name, an active flag, a place in its scene's parent/child tree, one Transform and
// any number of components. Create objects through Scene::CreateGameObject, GameObject::CreateChild
// or a TemplateRegistry; they are always handled through std::shared_ptr.
//
// Lifetime. The scene tree holds a strong reference to every object in it (the scene to its roots,
// each parent to its children). Game code may keep std::shared_ptr or std::weak_ptr handles for as
// long as it likes: after Destroy() an object leaves the tree but stays a valid, answerable object
// (IsDestroyed() is true, its components and transform are still readable) until the last handle
// goes. Component handles from AddComponent/GetComponent share the object's ownership, so holding a
// component keeps its object alive too. A component that holds a strong handle to its own object or
// an ancestor makes a cycle that outlives Destroy(); hold a weak_ptr there.
//
// Destroy() is children first: each child is destroyed completely (its components' OnDisable and
// OnDestroy, its destroy token) before its parent's components hear OnDisable and OnDestroy, and
// then the parent's own token fires. Destroying an object from any hook, the object itself or
// another, is safe; destroying an object twice does nothing the second time.

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene/detail/SceneMemory.h"
#include "engine/tasks/Cancellation.h"

namespace Engine {

class Scene;
class TemplateRegistry;

class GameObject : public std::enable_shared_from_this<GameObject> {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    // Only the scene can construct objects (std::allocate_shared needs a public constructor).
    GameObject(PassKey, Engine::Scene& scene, detail::SceneMemory& memory, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and all its ancestors, and not destroyed. Only such objects update.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activating runs Awake (first time) and OnEnable of the enabled components in the subtree that
    // becomes active, parents first; deactivating runs OnDisable. Does nothing on a destroyed object.
    void SetActive(bool active);

    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    // Cancelled when the object is destroyed (already cancelled if it is).
    CancellationToken DestroyToken();

    Engine::Transform& Transform() { return _transform; }
    const Engine::Transform& Transform() const { return _transform; }
    // The scene the object lives in; null once destroyed.
    Engine::Scene* Scene() const { return _scene; }

    // The parent object, null for a root (and for a destroyed object).
    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.count; }
    // The i-th child in sibling order (i < ChildCount()); walks the list, so O(i).
    GameObject& Child(std::size_t index) const;
    std::vector<std::shared_ptr<GameObject>> Children() const;
    // A new object under this one with an identity local placement.
    std::shared_ptr<GameObject> CreateChild(std::string name);
    // The first direct child with that name, active or not; null if there is none.
    std::shared_ptr<GameObject> FindChild(std::string_view name) const;

    // Attaches a new T constructed from args. If the object is active in the hierarchy, T's Awake and
    // then (T being enabled) OnEnable run before this returns; T's Start waits for the next
    // Scene::Update that begins after this. Throws std::logic_error on a destroyed object.
    template <typename T, typename... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>,
                      "AddComponent<T>: T must derive from Engine::Component");
        CheckCanAttach();
        void* block = _memory->Allocate(sizeof(T), alignof(T));
        T* component;
        try {
            component = ::new (block) T(std::forward<Args>(args)...);
        } catch (...) {
            _memory->Deallocate(block, sizeof(T), alignof(T));
            throw;
        }
        Component& base = *component;
        base._allocationSize = sizeof(T);
        base._allocationAlignment = alignof(T);
        // The handle also keeps the object alive through the hooks that Attach may run.
        std::shared_ptr<T> handle(shared_from_this(), component);
        Attach(base);
        return handle;
    }

    // The first component of type T (or derived from it) on this object, or null.
    template <typename T>
    std::shared_ptr<T> GetComponent() const {
        for (Component* component = _firstComponent; component; component = component->_nextComponent) {
            if (auto* typed = dynamic_cast<T*>(component))
                return Share(typed);
        }
        return nullptr;
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> GetComponents() const {
        std::vector<std::shared_ptr<T>> found;
        AppendComponents(found);
        return found;
    }

    // Searches this object, then its descendants depth first in sibling order. Without
    // includeInactive, objects that are not active in the hierarchy (and their subtrees) are skipped.
    template <typename T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const {
        std::shared_ptr<T> found;
        VisitSubtree(includeInactive, [&found](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<std::shared_ptr<T>> found;
        VisitSubtree(includeInactive, [&found](const GameObject& object) {
            object.AppendComponents(found);
            return true;
        });
        return found;
    }

    std::size_t ComponentCount() const { return _componentCount; }

    // Calls visit(T&) for each component of type T (or derived from it) in attach order, without
    // making handles or lists (for per-frame walks).
    template <typename T, typename Visit>
    void ForEachComponent(Visit&& visit) const {
        for (Component* component = _firstComponent; component; component = component->_nextComponent) {
            if (auto* typed = dynamic_cast<T*>(component))
                visit(*typed);
        }
    }
    // Calls visit(GameObject&) for each direct child in sibling order, without making a list. The
    // visit must not add, remove or re-parent children of this object.
    template <typename Visit>
    void ForEachChild(Visit&& visit) const {
        for (GameObject* child = _children.first.get(); child; child = child->_nextSibling.get())
            visit(*child);
    }
    // The first component of type T, or null, without making a handle.
    template <typename T>
    T* FindComponent() const {
        for (Component* component = _firstComponent; component; component = component->_nextComponent) {
            if (auto* typed = dynamic_cast<T*>(component))
                return typed;
        }
        return nullptr;
    }

private:
    friend class Engine::Scene;
    friend class Engine::Transform;
    friend class Engine::Component;
    friend class Engine::TemplateRegistry;

    // An intrusive sibling list: `first` and each object's `_nextSibling` are the strong references.
    struct ChildList {
        std::shared_ptr<GameObject> first;
        GameObject* last = nullptr;
        std::size_t count = 0;

        void Append(std::shared_ptr<GameObject> object);
        void Prepend(std::shared_ptr<GameObject> object);
        // Unlinks the object (which must be in this list) and returns the list's reference to it.
        std::shared_ptr<GameObject> Remove(GameObject& object);
    };

    template <typename T>
    void AppendComponents(std::vector<std::shared_ptr<T>>& found) const {
        for (Component* component = _firstComponent; component; component = component->_nextComponent) {
            if (auto* typed = dynamic_cast<T*>(component))
                found.push_back(Share(typed));
        }
    }

    template <typename T>
    std::shared_ptr<T> Share(T* component) const {
        return std::shared_ptr<T>(std::const_pointer_cast<GameObject>(shared_from_this()), component);
    }

    // Pre-order walk; visit returns false to stop. Skips inactive subtrees unless includeInactive.
    template <typename Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !_activeInHierarchy)
            return true;
        if (!visit(*this))
            return false;
        for (const GameObject* child = _children.first.get(); child; child = child->_nextSibling.get()) {
            if (!child->VisitSubtree(includeInactive, visit))
                return false;
        }
        return true;
    }

    void CheckCanAttach() const;
    void Attach(Component& component);
    // Recomputes ActiveInHierarchy from the own flag and the parent, runs the component hooks that the
    // change calls for and carries it down the subtree.
    void RefreshActive();
    // Moves the object to the end of another parent's child list (null: the scene's roots).
    void Relink(GameObject* newParent);
    // Moves the object to the front of its own list (drawn first among its siblings).
    void MoveToFront();
    ChildList& OwningList();

    std::string _name;
    Engine::Scene* _scene;
    GameObject* _parent = nullptr;
    GameObject* _prevSibling = nullptr;
    std::shared_ptr<GameObject> _nextSibling;
    std::shared_ptr<GameObject> _looseReference;  // see Destroy()
    ChildList _children;
    Engine::Transform _transform;
    detail::SceneMemory* _memory;          // kept alive by the allocator in this object's control block
    Component* _firstComponent = nullptr;  // owned, with the chain that follows it
    Component* _lastComponent = nullptr;
    std::size_t _componentCount = 0;
    std::optional<CancellationSource> _destroySource;  // made when first asked for
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _suspended = false;  // being built by a template factory: no hooks yet
    bool _linked = true;      // in its parent's (or the scene's) child list
    bool _destroying = false;
    bool _destroyed = false;
};

}  // namespace Engine
