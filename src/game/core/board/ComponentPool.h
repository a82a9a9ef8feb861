#pragma once
// A first-in first-out pool of inactive scene objects made from one object template. The pool keeps
// its own copy of the template (Original, inactive, named like the template) under a holder object
// named after the pool; every pooled object is a copy of it, made with the template and given the
// Original's look (a T with CopyLookFrom(const T&) takes it), so changes made to the Original reach
// objects created later. Pooled objects wait inactive under the holder.

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/core/board/IPool.h"

namespace CoreMechanic::Entities {

template <typename T>
class ComponentPool : public IPool<T> {
public:
    // Throws Engine::TemplateNotFoundError for an unknown template, std::invalid_argument when the
    // template has no T.
    ComponentPool(Engine::Scene& scene, const Engine::TemplateRegistry& templates, std::string templateName,
                  std::string poolName)
        : _templates(&templates), _templateName(std::move(templateName)) {
        _holder = scene.CreateGameObject(std::move(poolName));
        _poolTransform = &_holder->Transform();
        std::shared_ptr<Engine::GameObject> original = _templates->Instantiate(_templateName, _poolTransform);
        original->SetActive(false);
        original->SetName(_templateName);
        Original = original->GetComponent<T>();
        if (!Original) {
            original->Destroy();
            throw std::invalid_argument("object template \"" + _templateName +
                                        "\" has no component the pool \"" + _holder->Name() +
                                        "\" can hand out");
        }
    }
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    // A pooled object, active, with local scale one; one new object is made first when none waits.
    std::shared_ptr<T> Get() override {
        if (ObjectPool.empty())
            Add(1);
        std::shared_ptr<T> item = std::move(ObjectPool.front());
        ObjectPool.pop_front();
        item->Owner().SetActive(true);
        item->Transform().SetLocalScale(Engine::Vector3::One());
        return item;
    }

    // Back under the holder (keeping its world position), inactive, at the end of the queue.
    void Return(T& item) override {
        // A second return of an object already waiting would hand it out twice later.
        auto handle = std::static_pointer_cast<T>(item.Handle());
        if (std::find(ObjectPool.begin(), ObjectPool.end(), handle) != ObjectPool.end())
            return;
        item.Transform().SetParent(_poolTransform, true);
        item.Owner().SetActive(false);
        ObjectPool.push_back(std::move(handle));
    }

    // Makes count new pooled objects.
    virtual void Add(int count) {
        for (int i = 0; i < count; ++i)
            ObjectPool.push_back(CreateCopy());
    }

    Engine::GameObject& Holder() const { return *_holder; }
    size_t WaitingCount() const { return ObjectPool.size(); }

    // The pool's own themed copy of the template.
    std::shared_ptr<T> Original;
    // The objects waiting to be handed out, oldest first.
    std::deque<std::shared_ptr<T>> ObjectPool;

protected:
    // A copy of Original under the holder, inactive.
    std::shared_ptr<T> CreateCopy() {
        std::shared_ptr<Engine::GameObject> object = _templates->Instantiate(_templateName, _poolTransform);
        object->SetActive(false);
        std::shared_ptr<T> copy = object->GetComponent<T>();
        if constexpr (requires(T & target, const T& source) { target.CopyLookFrom(source); })
            copy->CopyLookFrom(*Original);
        return copy;
    }

private:
    const Engine::TemplateRegistry* _templates;
    std::string _templateName;
    std::shared_ptr<Engine::GameObject> _holder;
    Engine::Transform* _poolTransform;
};

}  // namespace CoreMechanic::Entities
