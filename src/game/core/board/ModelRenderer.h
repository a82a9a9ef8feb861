#pragma once
// What a board piece looks like, as plain data the renderer reads: the mesh (a procedural mesh name of
// the theme) and the shared material it is drawn with. Game code writes it; drawing never changes it.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace CoreMechanic::Entities {

class ModelRenderer : public Engine::Component {
public:
    const std::string& Mesh() const { return _mesh; }
    void SetMesh(std::string mesh) { _mesh = std::move(mesh); }

    // Shared: writing into it changes every piece drawn with it.
    const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
        _sharedMaterial = std::move(material);
    }

private:
    std::string _mesh;
    std::shared_ptr<Engine::Material> _sharedMaterial;
};

}  // namespace CoreMechanic::Entities
