/*
 * Builds, searches, updates and tears down a tree of objects whose roots form a linked list of
 * siblings. Update first collects the live components into _frameComponents, then makes a start
 * pass and an update pass over that list, so hooks are free to change the tree meanwhile. The
 * _updating flag covers this whole span, and objects parked in _released are freed when it ends.
 */
#include "engine/scene/Scene.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/detail/SceneAllocator.h"

namespace Engine {

Scene::~Scene() {
    // The search begins again at the first root after each Destroy, since that call can change the
    // list. Roots already marked _destroying are passed over, and the loop ends when no unmarked
    // root is left.
    for (;;) {
        GameObject* next = nullptr;
        for (GameObject* root = _roots.first.get(); root; root = root->_nextSibling.get()) {
            if (!root->_destroying) {
                next = root;
                break;
            }
        }
        if (next == nullptr)
            break;
        // An exception leaving a destructor would terminate the program, so it is logged and the
        // remaining roots still get their turn.
        try {
            next->Destroy();
        } catch (const std::exception& error) {
            Log::Error(std::string("while destroying the scene: ") + error.what());
        } catch (...) {
            Log::Error("while destroying the scene: unknown error");
        }
    }
    // Objects still held elsewhere keep the memory until they go.
    _memory->RemoveUser();
}

std::shared_ptr<GameObject> Scene::CreateGameObject(std::string name, Transform* parent) {
    GameObject* parentObject = parent ? &parent->Owner() : nullptr;
    // Both checks come before the allocation, so a rejected call leaves the tree as it was.
    if (parentObject != nullptr) {
        if (parentObject->_destroying) {
            throw std::logic_error("cannot create \"" + name + "\" under destroyed object \"" +
                                   parentObject->Name() + "\"");
        }
        if (parentObject->_scene != this) {
            throw std::invalid_argument("cannot create \"" + name + "\" under \"" + parentObject->Name() +
                                        "\", which belongs to another scene");
        }
    }
    // allocate_shared places the object and its control block in one allocation, so a weak_ptr
    // that outlives the object still holds that piece of scene memory.
    auto object = std::allocate_shared<GameObject>(detail::SceneAllocator<GameObject>(_memory),
                                                   GameObject::PassKey{}, *this, *_memory, std::move(name));
    object->_parent = parentObject;
    object->OwningList().Append(object);
    object->_activeInHierarchy = parentObject == nullptr || parentObject->_activeInHierarchy;
    return object;
}

// The result is a snapshot of owning pointers: later changes to the root list neither alter it nor
// free the objects in it.
std::vector<std::shared_ptr<GameObject>> Scene::RootObjects() const {
    std::vector<std::shared_ptr<GameObject>> roots;
    roots.reserve(_roots.count);
    for (auto* root = &_roots.first; *root; root = &(*root)->_nextSibling)
        roots.push_back(*root);
    return roots;
}

std::shared_ptr<GameObject> Scene::Find(std::string_view name, bool includeInactive) const {
    const GameObject* found = nullptr;
    for (const GameObject* root = _roots.first.get(); root && !found; root = root->_nextSibling.get()) {
        // Returning false ends the visit at the first match; the outer loop then sees found and
        // skips the remaining roots.
        root->VisitSubtree(includeInactive, [&found, name](const GameObject& object) {
            if (object._name != name)
                return true;
            found = &object;
            return false;
        });
    }
    return found ? std::const_pointer_cast<GameObject>(found->shared_from_this()) : nullptr;
}

void Scene::Update(float deltaTime) {
    // A nested call would refill and clear _frameComponents while the outer call iterates it. The
    // throw comes before FrameEnd exists, so the outer call's flag stays set.
    if (_updating)
        throw std::logic_error("Scene::Update called from inside itself");
    _updating = true;
    // The cleanup sits in a destructor so that it also runs when a hook throws; otherwise
    // _updating would stay set and the next Update would be refused.
    struct FrameEnd {
        Scene& scene;
        ~FrameEnd() {
            scene._updating = false;
            scene._frameComponents.clear();
            // Freed here, after the flag is down: their destructors may destroy further objects.
            std::vector<std::shared_ptr<GameObject>> released;
            released.swap(scene._released);
        }
    } frameEnd{*this};

    for (const GameObject* root = _roots.first.get(); root; root = root->_nextSibling.get()) {
        root->VisitSubtree(false, [this](const GameObject& object) {
            for (Component* component = object._firstComponent; component;
                 component = component->_nextComponent) {
                if (component->_live)
                    _frameComponents.push_back(component);
            }
            return true;
        });
    }

    // Every component that is due starts before the first Update of the frame. The liveness checks
    // see what earlier hooks of this frame did (disabled, deactivated, destroyed).
    for (Component* component : _frameComponents) {
        if (!component->_live || component->_started)
            continue;
        // Set before the call, so a Start that throws is not run again in the next frame.
        component->_started = true;
        component->Start();
    }
    for (Component* component : _frameComponents) {
        // Checked again for each component: if the first one's Update disables the third, the
        // third is skipped in this same frame.
        if (!component->_live)
            continue;
        if (!component->_started) {  // disabled during the start pass and enabled again since
            component->_started = true;
            component->Start();
            if (!component->_live)
                continue;
        }
        component->Update(deltaTime);
    }
}

}  // namespace Engine
