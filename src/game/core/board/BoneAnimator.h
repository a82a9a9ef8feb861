#pragma once
// The step animation of a rigged model: while the entity slides each bone bends further in the
// direction of travel (anglePerCell per cell, up to maxAngle); after the last step the rig swings past
// its rest pose (recoil) and settles back. The next step kills the running sequence, so a slide over
// several cells keeps the rig bent and only the last step plays its recoil and settle in full.

#include <memory>
#include <vector>

#include "game/core/board/Bone.h"
#include "game/core/board/MoveAnimator.h"

namespace CoreMechanic::Entities {

class BoneAnimator : public MoveAnimator {
public:
    Engine::MeshRenderer* Renderer() const override { return modelRenderer.lock().get(); }
    void Animate(Engine::Sequence& sequence, Engine::Vector3 nextPosition) override;
    // Gives the model's renderer (looked up among the children when not set) the shared material.
    void SetMaterial(const std::shared_ptr<Engine::Material>& material) override;
    // Every bone back to its rest rotation, and its current angle to rest.
    void ResetRig() override;

    std::vector<Bone> bones;
    // Weak: the renderer may sit on the animator's own object.
    std::weak_ptr<Engine::MeshRenderer> modelRenderer;

protected:
    // Takes every bone's current local rotation as its rest pose.
    void Start() override;

private:
    // The rest pose is read when the component starts; a step or reset that comes first reads it then.
    void EnsureRestPose();

    bool _restPoseTaken = false;
};

}  // namespace CoreMechanic::Entities
