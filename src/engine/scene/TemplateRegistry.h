#pragma once
// Object templates by name: what the game instantiates (blocks, walls, panels, icons, effects) is a
// factory function registered under a name, and Instantiate builds a fresh object from it.
//
// Instantiate creates an object named after the template under the given parent (or as a root of
// the registry's scene) and hands it to the factory, which adds components and children and sets
// the placement. Hooks wait until the factory has returned: then Awake and OnEnable run for the
// whole new subtree, parents first, so an Awake may look up any part of the finished template. A
// factory that leaves its object inactive (SetActive(false)) gets an inactive instance. If the
// factory throws, the half-built object is destroyed and the error propagates.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Instantiate was asked for a template that nobody registered.
class TemplateNotFoundError : public std::out_of_range {
public:
    explicit TemplateNotFoundError(std::string name)
        : std::out_of_range("no object template named \"" + name + "\""), _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

class TemplateRegistry {
public:
    using Factory = std::function<void(GameObject& object)>;

    explicit TemplateRegistry(Scene& scene) : _scene(&scene) {}

    // Throws std::invalid_argument for an empty name, an empty factory or a name already taken.
    void Register(std::string name, Factory factory);
    bool Contains(std::string_view name) const { return _factories.find(name) != _factories.end(); }

    // Throws TemplateNotFoundError for an unknown name, and whatever CreateGameObject throws for a
    // bad parent (one of another scene, or a destroyed one).
    std::shared_ptr<GameObject> Instantiate(std::string_view name, Transform* parent = nullptr) const;
    // As Instantiate, but null for an unknown name: for optional templates.
    std::shared_ptr<GameObject> TryInstantiate(std::string_view name, Transform* parent = nullptr) const;

private:
    std::shared_ptr<GameObject> Build(const std::string& name, const Factory& factory,
                                      Transform* parent) const;

    Scene* _scene;
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace Engine
