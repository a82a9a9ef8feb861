#include "engine/scene/GameObject.h"

#include <exception>
#include <stdexcept>

#include "engine/scene/Scene.h"

namespace Engine {

void GameObject::ChildList::Append(std::shared_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->_prevSibling = last;
    if (last != nullptr) {
        last->_nextSibling = std::move(object);
    } else {
        first = std::move(object);
    }
    last = raw;
    ++count;
}

void GameObject::ChildList::Prepend(std::shared_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->_prevSibling = nullptr;
    if (first) {
        first->_prevSibling = raw;
    } else {
        last = raw;
    }
    raw->_nextSibling = std::move(first);
    first = std::move(object);
    ++count;
}

std::shared_ptr<GameObject> GameObject::ChildList::Remove(GameObject& object) {
    std::shared_ptr<GameObject>& link = object._prevSibling ? object._prevSibling->_nextSibling : first;
    std::shared_ptr<GameObject> owned = std::move(link);
    GameObject* next = object._nextSibling.get();
    link = std::move(object._nextSibling);
    if (next != nullptr) {
        next->_prevSibling = object._prevSibling;
    } else {
        last = object._prevSibling;
    }
    object._prevSibling = nullptr;
    --count;
    return owned;
}

GameObject::GameObject(PassKey, Engine::Scene& scene, detail::SceneMemory& memory, std::string name)
    : _name(std::move(name)), _scene(&scene), _transform(*this), _memory(&memory) {}

GameObject::~GameObject() {
    for (Component* component = _firstComponent; component;) {
        Component* next = component->_nextComponent;
        const std::size_t size = component->_allocationSize;
        const std::size_t alignment = component->_allocationAlignment;
        void* block = dynamic_cast<void*>(component);
        component->~Component();
        _memory->Deallocate(block, size, alignment);
        component = next;
    }
    // Destroy() detaches every child first, so this list is normally empty. Unlink it one by one
    // anyway: freeing a long sibling chain through the links themselves would recurse once per child.
    while (_children.first) {
        std::shared_ptr<GameObject> child = std::move(_children.first);
        _children.first = std::move(child->_nextSibling);
        child->_parent = nullptr;
        child->_prevSibling = nullptr;
    }
}

GameObject& GameObject::Child(std::size_t index) const {
    if (index >= _children.count) {
        throw std::out_of_range("child index " + std::to_string(index) + " of \"" + _name + "\" with " +
                                std::to_string(_children.count) + " children");
    }
    GameObject* child = _children.first.get();
    for (; index > 0; --index)
        child = child->_nextSibling.get();
    return *child;
}

std::vector<std::shared_ptr<GameObject>> GameObject::Children() const {
    std::vector<std::shared_ptr<GameObject>> children;
    children.reserve(_children.count);
    for (auto* child = &_children.first; *child; child = &(*child)->_nextSibling)
        children.push_back(*child);
    return children;
}

std::shared_ptr<GameObject> GameObject::CreateChild(std::string name) {
    if (_destroying) {
        throw std::logic_error("cannot create \"" + name + "\" under destroyed object \"" + _name + "\"");
    }
    return _scene->CreateGameObject(std::move(name), &_transform);
}

std::shared_ptr<GameObject> GameObject::FindChild(std::string_view name) const {
    for (auto* child = &_children.first; *child; child = &(*child)->_nextSibling) {
        if ((*child)->_name == name)
            return *child;
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (_destroying || _activeSelf == active)
        return;
    _activeSelf = active;
    std::shared_ptr<GameObject> keepAlive = shared_from_this();
    RefreshActive();
}

void GameObject::RefreshActive() {
    const bool active =
        _activeSelf && !_suspended && !_destroying && (_parent == nullptr || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy)
        return;
    _activeInHierarchy = active;
    // Hooks may add components, toggle objects or destroy them. Every step below recomputes from
    // the current state and does nothing where that state already holds, so a nested change made
    // by a hook is never undone here.
    for (Component* component = _firstComponent; component; component = component->_nextComponent)
        component->Refresh();
    std::shared_ptr<GameObject> child = _children.first;
    while (child) {
        child->RefreshActive();
        // A child that left during its own hooks no longer links to our next child: start over.
        child = child->_parent == this ? child->_nextSibling : _children.first;
    }
}

void GameObject::CheckCanAttach() const {
    if (_destroying)
        throw std::logic_error("AddComponent on destroyed object \"" + _name + "\"");
}

void GameObject::Attach(Component& component) {
    component._owner = this;
    if (_lastComponent != nullptr) {
        _lastComponent->_nextComponent = &component;
    } else {
        _firstComponent = &component;
    }
    _lastComponent = &component;
    ++_componentCount;
    if (_activeInHierarchy)
        component.Refresh();
}

GameObject::ChildList& GameObject::OwningList() {
    return _parent ? _parent->_children : _scene->_roots;
}

void GameObject::Relink(GameObject* newParent) {
    std::shared_ptr<GameObject> owned = OwningList().Remove(*this);
    _parent = newParent;
    OwningList().Append(std::move(owned));
}

void GameObject::MoveToFront() {
    ChildList& list = OwningList();
    if (list.first.get() == this)
        return;
    list.Prepend(list.Remove(*this));
}

void GameObject::Destroy() {
    if (_destroying)
        return;
    _destroying = true;
    // While the hooks run, the object is held by its parent's (or the scene's) list, or by
    // _looseReference once a destroyed parent has cut it loose; after the detach, by `reference`.

    // Every step runs even when an earlier hook throws; the first error is rethrown at the end.
    std::exception_ptr firstError;
    auto guarded = [&firstError](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    };

    // Children first. No child can be added meanwhile (creating or re-parenting under a destroying
    // object throws); a child already being destroyed further up the stack finishes on its own.
    for (;;) {
        GameObject* next = nullptr;
        for (GameObject* child = _children.first.get(); child; child = child->_nextSibling.get()) {
            if (!child->_destroying) {
                next = child;
                break;
            }
        }
        if (next == nullptr)
            break;
        guarded([next] { next->Destroy(); });
    }
    // Whatever is left is being destroyed further up the stack and will finish after this object
    // has gone: cut it loose now, so that it never reaches back into a freed parent. It keeps its
    // own reference until its Destroy ends.
    while (_children.first) {
        GameObject& child = *_children.first;
        child._looseReference = _children.Remove(child);
        child._parent = nullptr;
        child._linked = false;
    }

    for (Component* component = _firstComponent; component; component = component->_nextComponent) {
        if (!component->_live)
            continue;
        component->_live = false;
        guarded([component] { component->OnDisable(); });
    }
    for (Component* component = _firstComponent; component; component = component->_nextComponent) {
        component->_destroyed = true;
        if (component->_awoken)
            guarded([component] { component->OnDestroy(); });
    }

    _activeInHierarchy = false;
    _destroyed = true;
    // Released when this function returns, which may free the object: nothing touches it after.
    std::shared_ptr<GameObject> reference = _linked ? OwningList().Remove(*this) : std::move(_looseReference);
    _linked = false;
    // During an update the frame still holds raw pointers to this object's components.
    if (_scene->_updating)
        _scene->_released.push_back(reference);
    _parent = nullptr;
    _scene = nullptr;

    if (_destroySource)
        guarded([this] { _destroySource->Cancel(); });
    if (firstError)
        std::rethrow_exception(firstError);
}

CancellationToken GameObject::DestroyToken() {
    if (!_destroySource) {
        _destroySource.emplace();
        if (_destroyed)
            _destroySource->Cancel();
    }
    return _destroySource->Token();
}

}  // namespace Engine
