/*
 * Maps names to factories and builds scene objects from them. Instantiate and TryInstantiate
 * differ in their answer to an unknown name, an exception or null, and otherwise both go through
 * Build. Build creates the object in the scene, keeps it suspended while the factory fills it, and
 * then lets it become active.
 */
#include "engine/scene/TemplateRegistry.h"

#include "engine/scene/Scene.h"

namespace Engine {

void TemplateRegistry::Register(std::string name, Factory factory) {
    if (name.empty())
        throw std::invalid_argument("an object template needs a name");
    if (!factory)
        throw std::invalid_argument("object template \"" + name + "\" has no factory");
    // emplace would silently ignore a second factory under a taken name, so duplicates are refused
    // beforehand.
    if (Contains(name))
        throw std::invalid_argument("object template \"" + name + "\" is already registered");
    _factories.emplace(std::move(name), std::move(factory));
}

std::shared_ptr<GameObject> TemplateRegistry::Instantiate(std::string_view name, Transform* parent) const {
    auto found = _factories.find(name);
    if (found == _factories.end())
        throw TemplateNotFoundError(std::string(name));
    return Build(found->first, found->second, parent);
}

std::shared_ptr<GameObject> TemplateRegistry::TryInstantiate(std::string_view name, Transform* parent) const {
    auto found = _factories.find(name);
    if (found == _factories.end())
        return nullptr;
    return Build(found->first, found->second, parent);
}

std::shared_ptr<GameObject> TemplateRegistry::Build(const std::string& name, const Factory& factory,
                                                    Transform* parent) const {
    std::shared_ptr<GameObject> object = _scene->CreateGameObject(name, parent);
    // Suspended, the object counts as inactive: components attach without hooks.
    object->_suspended = true;
    object->_activeInHierarchy = false;
    try {
        factory(*object);
    } catch (...) {
        try {
            object->Destroy();
        } catch (...) {
            // The factory's error is the one worth reporting.
        }
        // The inner handler has finished here, so this rethrows the factory's exception even if
        // Destroy threw one as well.
        throw;
    }
    // Cleared before RefreshActive, because a suspended object would still count as inactive
    // there.
    object->_suspended = false;
    object->RefreshActive();
    return object;
}

}  // namespace Engine
