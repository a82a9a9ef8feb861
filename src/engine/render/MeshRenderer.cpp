/*
 * Computes the matrices and blend widths that bend a mesh, and splits off a private material on
 * request. SetBones stores each bone's inverse rest placement and pivot height, and BoneMatrices
 * combines the inverses with the live transforms, in the same order.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace Engine {

Material& MeshRenderer::InstanceMaterial() {
    if (!_ownsMaterial) {
        _material =
            _material ? std::make_shared<Engine::Material>(*_material) : std::make_shared<Engine::Material>();
        _ownsMaterial = true;
    }
    return *_material;
}

void MeshRenderer::SetBones(const std::vector<std::shared_ptr<GameObject>>& bones) {
    if (bones.size() > kMaxBones)
        throw std::invalid_argument("a mesh renderer bends with at most " + std::to_string(kMaxBones) +
                                    " bones");
    const Matrix4x4 worldToMesh = Transform().WorldToLocalMatrix();
    // Filled aside and moved in last, so a rejected bone leaves the previous rig in place.
    std::vector<Bone> rig;
    for (const std::shared_ptr<GameObject>& bone : bones) {
        if (!bone || bone->Scene() != Owner().Scene())
            throw std::invalid_argument("a bone must be a live object of the renderer's own scene");
        const Matrix4x4 rest = worldToMesh * bone->Transform().LocalToWorldMatrix();
        rig.push_back({bone, rest.Inverse(), rest(1, 3)});
    }
    // BendBands needs ascending heights; bones at equal height keep the caller's order.
    std::stable_sort(rig.begin(), rig.end(),
                     [](const Bone& a, const Bone& b) { return a.height < b.height; });
    _bones = std::move(rig);
}

std::vector<float> MeshRenderer::BendBands(const std::vector<float>& heights, float bottom, float top) {
    constexpr float kNarrowest = 1e-3f;
    std::vector<float> bands;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const float below = i > 0 ? heights[i - 1] : bottom;
        const float above = i + 1 < heights.size() ? heights[i + 1] : top;
        float room = std::min(heights[i] - below, above - heights[i]);
        // A pivot at or beyond an end, or level with a neighbour, takes its wider side.
        if (room <= 0)
            room = std::max(heights[i] - below, above - heights[i]);
        // Half the gap keeps neighbouring bands from overlapping: pivots 0 and 0.25 in a mesh from
        // -0.5 to 0.5 both get 0.125 and meet at 0.125. The minimum keeps the width above zero.
        bands.push_back(std::max(room * 0.5f, kNarrowest));
    }
    return bands;
}

std::vector<Matrix4x4> MeshRenderer::BoneMatrices() const {
    std::vector<Matrix4x4> matrices;
    matrices.reserve(_bones.size());
    const Matrix4x4 worldToMesh = Transform().WorldToLocalMatrix();
    for (const Bone& bone : _bones) {
        const std::shared_ptr<GameObject> object = bone.object.lock();
        if (!object || object->IsDestroyed())
            matrices.push_back(Matrix4x4::Identity());
        else
            matrices.push_back(worldToMesh * object->Transform().LocalToWorldMatrix() * bone.restInverse);
    }
    return matrices;
}

}  // namespace Engine
