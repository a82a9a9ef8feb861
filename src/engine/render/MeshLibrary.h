#pragma once
// Meshes by name, as scene objects refer to them (MeshRenderer::SetMesh("roundedBox")). It knows the
// procedural meshes below and builds each on first use; the game registers meshes of its own or
// aliases (its piece names onto these). Headless: it only holds CPU meshes, which the renderer uploads.
//
// Built-in names:
//   roundedBox          a block: rounded box, top at y = 0.5, rows for bending
//   roundedBoxBevelled  a wall: bevelled box filling the cell
//   roundedPlatform     the board's slab, top at y = -0.5, rounded edges (scale x and z to the board)
//   platform            the same slab with sharp edges
//   floor               a unit plane just above the slab's top
//   groundPlane         a unit plane at y = 0
//   key, lock, gate, magnet, movingWall, stickyBoss    the other board pieces
//   cube                a unit box; quad: a unit rectangle facing -z

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace Engine {

class MeshLibrary {
public:
    MeshLibrary();

    // The mesh under that name or alias (built on first use), or null when there is none.
    std::shared_ptr<const Mesh> Find(std::string_view name);
    bool Contains(std::string_view name) const;

    // Adds or replaces a mesh; objects that look the name up afterwards get the new one.
    void Register(std::string name, Mesh mesh);
    // Makes `alias` stand for `target` (which may be registered later). An alias that would lead back
    // to itself is rejected with std::invalid_argument.
    void Alias(std::string alias, std::string target);

    // Every name Find answers, aliases included, sorted.
    std::vector<std::string> Names() const;

private:
    using Builder = std::function<Mesh()>;
    struct Entry {
        Builder build;
        std::shared_ptr<const Mesh> mesh;
    };

    // Follows aliases to a name that is not one; returns the name unchanged when it is none.
    std::string_view Resolve(std::string_view name) const;

    std::map<std::string, Entry, std::less<>> _entries;
    std::map<std::string, std::string, std::less<>> _aliases;
};

}  // namespace Engine
