#pragma once
// Draws a mesh with a material at its object's placement: attach it to any scene object that should be
// seen. The mesh is named (looked up in the renderer's MeshLibrary) or one of your own; the material is
// shared, so writing into it changes every object drawn with it (take InstanceMaterial() for a private
// copy). The renderer only reads this component.
//
// Bending: give it a chain of bone objects (SetBones, up to kMaxBones; each a child of the one below
// it). Vertices follow the bones by their height in the mesh: below the lowest pivot they stay put,
// above it they follow that bone, above the next pivot the next bone, and across each pivot they
// blend smoothly from one to the other over a band (BendBands), so rotating the bone transforms bends
// the mesh without tearing it. The bones' placement when they are set is the rest pose.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class MeshRenderer : public Component {
public:
    static constexpr std::size_t kMaxBones = 4;

    struct Bone {
        std::weak_ptr<GameObject> object;
        // The inverse of the bone's rest placement relative to the renderer's object.
        Matrix4x4 restInverse;
        // The height of its pivot in the mesh at rest.
        float height = 0;
    };

    MeshRenderer() = default;
    MeshRenderer(std::string mesh, std::shared_ptr<Engine::Material> material)
        : _meshName(std::move(mesh)), _material(std::move(material)) {}

    const std::string& MeshName() const { return _meshName; }
    void SetMesh(std::string name) { _meshName = std::move(name); }
    // A mesh of one's own; while set it is drawn instead of the named one.
    const std::shared_ptr<const Mesh>& CustomMesh() const { return _customMesh; }
    void SetCustomMesh(std::shared_ptr<const Mesh> mesh) { _customMesh = std::move(mesh); }

    const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material) { _material = std::move(material); }
    // Replaces the shared material by a private copy of it (made on the first call; a default material
    // when there is none) and returns that copy.
    Engine::Material& InstanceMaterial();

    // Takes the bones' current placement relative to this object as their rest pose. More than
    // kMaxBones, a null bone or one of another scene is rejected with std::invalid_argument. An empty
    // list switches bending off.
    void SetBones(const std::vector<std::shared_ptr<GameObject>>& bones);
    const std::vector<Bone>& Bones() const { return _bones; }
    // The skinning matrix of each bone for the current pose (identity for a bone that is gone), in the
    // mesh's space: the renderer's input, exposed for tests and tools.
    std::vector<Matrix4x4> BoneMatrices() const;

    // How far above and below each pivot (heights ascending) the blend into its bone reaches, for a
    // mesh spanning bottom..top in height: half the distance to the neighbouring pivot or to the
    // mesh's end, on whichever side is nearer (a pivot outside the mesh uses the side inside it).
    static std::vector<float> BendBands(const std::vector<float>& heights, float bottom, float top);

    // Drawn on top of other transparent objects with a lower order; opaque drawing ignores it.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // A large opaque surface the other objects stand on (a board's platform and floor): drawn after the
    // other opaque objects, so the pixels they cover fail the depth test before they are shaded.
    bool DrawnLast() const { return _drawnLast; }
    void SetDrawnLast(bool last) { _drawnLast = last; }

private:
    std::string _meshName;
    std::shared_ptr<const Mesh> _customMesh;
    std::shared_ptr<Engine::Material> _material;
    bool _ownsMaterial = false;
    std::vector<Bone> _bones;
    int _sortingOrder = 0;
    bool _drawnLast = false;
};

}  // namespace Engine
