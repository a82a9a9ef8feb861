#pragma once
// The base of everything that gives a scene object behaviour: derive from Component, override the
// hooks you need, and attach it with GameObject::AddComponent<T>(). A component belongs to exactly
// one object for its whole life and is freed with that object.
//
// Hook order for one component:
//   Awake      once, when the object is first active in the hierarchy (at AddComponent if it already is)
//   OnEnable   each time it becomes enabled while its object is active in the hierarchy
//   Start      once, in the scene update after it was first enabled, before its first Update
//   Update     once per Scene::Update while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also on destroy)
//   OnDestroy  once, when its object is destroyed; only for components whose Awake ran
// The owner is not set yet while the constructor runs: do set-up that needs Owner() in Awake.

#include <cstddef>
#include <memory>

namespace Engine {

class GameObject;
class Scene;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object the component is attached to. (Deliberately not also called GameObject(): a
    // member of that name would hide the type in every derived class.)
    Engine::GameObject& Owner() const { return *_owner; }
    // Owner().Transform(). Inside a derived class the type is then spelt Engine::Transform.
    Engine::Transform& Transform() const;

    // The component's own switch; it is live only while also its object is active in the hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy and not destroyed: the state in which it updates.
    bool IsActiveAndEnabled() const { return _live; }

    // A handle that keeps the component (and its object) alive; see GameObject for lifetime rules.
    std::shared_ptr<Component> Handle() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine::GameObject;
    friend class Engine::Scene;

    // Runs Awake, OnEnable or OnDisable as the owner's state and the enabled flag now require.
    void Refresh();

    Engine::GameObject* _owner = nullptr;
    Component* _nextComponent = nullptr;  // the owner's components form a chain in attach order
    std::size_t _allocationSize = 0;
    std::size_t _allocationAlignment = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _destroyed = false;
};

}  // namespace Engine
