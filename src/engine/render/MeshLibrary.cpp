/*
 * Keeps names in two maps, one of entries holding a builder and its cached mesh, the other of
 * aliases pointing at further names. A lookup walks the alias chain first, then consults the
 * entries. Register and Alias each erase the name from the opposite map before writing, so a name
 * sits in at most one of them.
 */
#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/MeshBuilder.h"

namespace Engine {

MeshLibrary::MeshLibrary() {
    const std::pair<const char*, Builder> builtIns[] = {
        {"roundedBox", &MeshBuilder::Block},
        {"roundedBoxBevelled", &MeshBuilder::Wall},
        {"roundedPlatform", &MeshBuilder::RoundedPlatform},
        {"platform", &MeshBuilder::Platform},
        {"floor", &MeshBuilder::Floor},
        {"groundPlane", &MeshBuilder::GroundPlane},
        {"key", &MeshBuilder::Key},
        {"lock", &MeshBuilder::Lock},
        {"gate", &MeshBuilder::Gate},
        {"magnet", &MeshBuilder::Magnet},
        {"movingWall", &MeshBuilder::MovingWall},
        {"stickyBoss", &MeshBuilder::StickyBoss},
        {"cube",
         [] {
             return MeshBuilder::Box({1, 1, 1});
         }},
        {"quad",
         [] {
             return MeshBuilder::Quad({1, 1});
         }},
    };
    for (const auto& [name, build] : builtIns)
        _entries.emplace(name, Entry{build, nullptr});
}

// The view returned points into _aliases or the caller's own string, so use it before either
// changes.
std::string_view MeshLibrary::Resolve(std::string_view name) const {
    // Alias() refuses cycles, so this walk ends.
    for (auto found = _aliases.find(name); found != _aliases.end(); found = _aliases.find(name))
        name = found->second;
    return name;
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
    auto found = _entries.find(Resolve(name));
    if (found == _entries.end())
        return nullptr;
    Entry& entry = found->second;
    // Repeated lookups share the one cached mesh.
    if (!entry.mesh)
        entry.mesh = std::make_shared<const Mesh>(entry.build());
    return entry.mesh;
}

bool MeshLibrary::Contains(std::string_view name) const {
    return _entries.contains(Resolve(name));
}

void MeshLibrary::Register(std::string name, Mesh mesh) {
    _aliases.erase(name);
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    // The mesh is already set here, so Find returns it without running this builder. Holders of a
    // replaced mesh keep theirs.
    _entries.insert_or_assign(std::move(name), Entry{[shared] { return *shared; }, shared});
}

void MeshLibrary::Alias(std::string alias, std::string target) {
    // With "a" standing for "b", Alias("b", "a") steps from a to b and throws before either map
    // changes.
    for (std::string_view step = target;;) {
        if (step == alias)
            throw std::invalid_argument("the mesh alias '" + alias + "' would lead back to itself");
        auto next = _aliases.find(step);
        if (next == _aliases.end())
            break;
        step = next->second;
    }
    _entries.erase(alias);
    _aliases.insert_or_assign(std::move(alias), std::move(target));
}

std::vector<std::string> MeshLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _entries)
        names.push_back(name);
    for (const auto& [name, target] : _aliases) {
        // An alias whose chain ends at an unregistered name is left out, as Find would return null
        // for it.
        if (Contains(target))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
