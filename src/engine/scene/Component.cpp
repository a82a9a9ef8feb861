#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace Engine {

Transform& Component::Transform() const {
    return _owner->Transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (_owner == nullptr)
        return;
    // A hook may destroy the object and drop the tree's reference to it.
    std::shared_ptr<Engine::GameObject> keepAlive = _owner->shared_from_this();
    Refresh();
}

std::shared_ptr<Component> Component::Handle() const {
    return _owner->Share(const_cast<Component*>(this));
}

void Component::Refresh() {
    if (_destroyed || _owner->_destroying)
        return;
    if (_owner->_activeInHierarchy && !_awoken) {
        _awoken = true;
        Awake();
    }
    // Awake may have changed anything; read the state again.
    const bool live = _enabled && _owner->_activeInHierarchy && !_destroyed && !_owner->_destroying;
    if (live == _live)
        return;
    _live = live;
    if (live) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace Engine
