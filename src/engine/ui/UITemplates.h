#pragma once
// UI templates as data: a JSON file describes one panel as a tree of elements, each with its rectangle,
// its components and its children, and is registered in the scene's TemplateRegistry under a name, so
// instantiating the name builds the panel. Everything a file names is checked when it is loaded: an
// unknown member, component, sprite or font, a malformed value, or a reference to an element the tree
// lacks is refused with a UITemplateError naming the file and the member.
//
//   {"rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "position": [0, -40],
//             "size": [0, 200], "rotation": 0, "scale": [1, 1]},
//    "active": true,
//    "components": [{"type": "Image", "sprite": "roundedRect", "color": "#FFFFFF80"}],
//    "children": [{"name": "caption", "components": [{"type": "Text", "text": "Hello"}]}]}
//
// Every element gets a RectTransform (rect members default to a centred 100 x 100 element); the root
// is named after the template, children by "name" (required, unique among siblings). Components are
// read by readers registered by type name: the engine's own (Image, Text, Button, Toggle, Slider,
// CanvasGroup, Canvas, UIParticles) and any the game adds. A reader reads its members through
// ComponentFields when the file is loaded and returns the step that adds the component to a new
// object; references to other elements ("caption", "buttons/ok": paths from the template's root) are
// bound after the whole tree exists (UIReferences::Defer).

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UITemplateError.h"

namespace Engine {
class GameObject;
class TemplateRegistry;
}  // namespace Engine

namespace Engine::UI {

class UISystem;
class UITemplates;

// What a component's build step may ask for while a panel is being made.
class UIReferences {
public:
    explicit UIReferences(GameObject& root) : _root(root) {}

    GameObject& Root() const { return _root; }
    // The element at a path checked at load ("" is the root).
    GameObject& Object(const std::string& path) const;
    // Its component of type T; std::logic_error when it has none.
    template <typename T>
    T* Get(const std::string& path) const;
    // Null for an empty path.
    template <typename T>
    T* GetOptional(const std::string& path) const {
        return path.empty() ? nullptr : Get<T>(path);
    }
    // Runs once every element and component of the panel exists, before the panel's hooks.
    void Defer(std::function<void()> bind) { _deferred.push_back(std::move(bind)); }
    void RunDeferred();

private:
    GameObject& _root;
    std::vector<std::function<void()>> _deferred;
};

// The members of one component in a file being loaded; each read marks its member as known.
class ComponentFields {
public:
    struct Node;

    ComponentFields(const nlohmann::json& object, std::string path, const std::string& file,
                    const UITemplates& templates, const Node& root);

    const std::string& Path() const { return _path; }
    const std::string& File() const { return _file; }
    // The member's value, or null when it is absent.
    const nlohmann::json* Find(std::string_view name);

    float Float(std::string_view name, float fallback);
    int Int(std::string_view name, int fallback);
    bool Bool(std::string_view name, bool fallback);
    std::string String(std::string_view name, const std::string& fallback = "");
    Vector2 Vec2(std::string_view name, Vector2 fallback);
    Engine::Color Color(std::string_view name, Engine::Color fallback);
    // A sprite the sprite library knows; empty allowed only when `allowEmpty`.
    std::string Sprite(std::string_view name, const std::string& fallback = "", bool allowEmpty = true);
    // A font the font library knows (empty: the default font).
    std::string Font(std::string_view name, const std::string& fallback = "");
    // One of the named values.
    template <typename E>
    E Enum(std::string_view name, E fallback, std::initializer_list<std::pair<std::string_view, E>> values);
    // A path to an element of this template that carries a component of one of `types` (a type name or
    // a kind such as "Graphic" or "Selectable"; empty: any element). Empty when absent and optional.
    std::string Reference(std::string_view name, std::initializer_list<std::string_view> types = {},
                          bool required = true);
    std::vector<std::string> ReferenceList(std::string_view name,
                                           std::initializer_list<std::string_view> types = {});
    // The name of another template (checked once all templates are loaded).
    std::string TemplateName(std::string_view name, bool required = true);

    [[noreturn]] void Fail(std::string_view member, const std::string& problem) const;
    // Refuses members nobody read.
    void Finish() const;

    std::string Member(std::string_view name) const { return _path + "." + std::string(name); }

private:
    std::string CheckReference(const nlohmann::json& value, const std::string& member,
                               std::initializer_list<std::string_view> types) const;

    const nlohmann::json& _object;
    std::string _path;
    const std::string& _file;
    const UITemplates& _templates;
    const Node& _root;
    std::vector<std::string> _read;
};

class UITemplates {
public:
    using Build = std::function<void(GameObject& object, UIReferences& references)>;
    using Reader = std::function<Build(ComponentFields& fields)>;

    // Registers the engine's components.
    explicit UITemplates(UISystem& ui);

    UISystem& System() const { return _ui; }

    // Adds a component type; `kinds` are the families a reference may ask for ("Graphic", ...).
    // A taken name is refused with std::invalid_argument.
    void RegisterComponent(std::string type, Reader reader, std::vector<std::string> kinds = {});
    bool HasComponent(std::string_view type) const { return _readers.contains(type); }
    // True when the type is the kind itself or declares it.
    bool IsOfKind(std::string_view type, std::string_view kind) const;

    // Reads the file and registers it under `name`. Throws UITemplateError.
    void Load(const std::filesystem::path& file, const std::string& name, TemplateRegistry& registry);
    // Loads every *.json of the folder, named after the file's stem, then checks that every template
    // a template names exists in the registry.
    void LoadDirectory(const std::filesystem::path& directory, TemplateRegistry& registry);

private:
    struct Entry {
        Reader reader;
        std::vector<std::string> kinds;
    };
    struct Pending {
        std::string file;
        std::string member;
        std::string name;
    };
    friend class ComponentFields;

    UISystem& _ui;
    std::map<std::string, Entry, std::less<>> _readers;
    mutable std::vector<Pending> _templateNames;  // named by loaded templates, checked by LoadDirectory
};

// ---- templates -------------------------------------------------------------------------------------

template <typename T>
T* UIReferences::Get(const std::string& path) const {
    GameObject& object = Object(path);
    T* found = object.template FindComponent<T>();
    if (found == nullptr)
        throw std::logic_error("UI element '" + path + "' lacks the component a reference needs");
    return found;
}

template <typename E>
E ComponentFields::Enum(std::string_view name, E fallback,
                        std::initializer_list<std::pair<std::string_view, E>> values) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
        return fallback;
    if (value->is_string()) {
        for (const auto& [key, result] : values) {
            if (value->get<std::string>() == key)
                return result;
        }
    }
    std::string names;
    for (const auto& [key, result] : values)
        names += (names.empty() ? "" : ", ") + std::string(key);
    Fail(name, "expected one of " + names);
}

}  // namespace Engine::UI
