/*
 * Writes one step of a rig's animation into a sequence that already holds the move: a bend as long
 * as the move, then a short recoil, then a settle back to rest. The bend builds up in each bone's
 * currentAngle from one Animate to the next, and within this class only ResetRig takes it back.
 * Every angle is worked out from the rest pose, which therefore has to be read before a bone is
 * first turned.
 */
#include "game/core/board/BoneAnimator.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"

namespace CoreMechanic::Entities {

namespace {

// These two stay the same whatever the pace of the board; only the bend follows the step's time.
constexpr float kRecoilSeconds = 0.1f;
constexpr float kSettleSeconds = 0.2f;

}  // namespace

void BoneAnimator::Start() {
    EnsureRestPose();
}

void BoneAnimator::EnsureRestPose() {
    if (_restPoseTaken)
        return;
    // Read once only: a Start that came after the first step would otherwise take a bent pose for
    // the rest pose.
    _restPoseTaken = true;
    for (Bone& bone : bones) {
        if (auto object = bone.bone.lock()) {
            bone.defaultAngle = object->Transform().LocalEulerAngles();
            bone.currentAngle = bone.defaultAngle;
        }
    }
}

void BoneAnimator::Animate(Engine::Sequence& sequence, Engine::Vector3 nextPosition) {
    EnsureRestPose();
    Engine::TweenRunner& runner = Engine::TweenRunner::Current();
    // Read before anything is joined, while the sequence is only as long as what the caller put
    // in.
    const float moveTime = sequence.Duration();

    // The direction of the step on the board plane, from the entity to where it goes.
    Engine::Vector3 from = Transform().Parent() ? Transform().Parent()->Position() : Transform().Position();
    Engine::Vector3 direction = nextPosition - from;
    direction.y = 0;
    direction = direction.Normalized();

    // Bend: each bone leans one more step into the slide, up to its limit.
    for (Bone& bone : bones) {
        // With a rest angle of 0, 10 per cell and a limit of 25, three steps give 10, 20 and then
        // 25 instead of 30.
        float bend = bone.anglePerCell.x + bone.currentAngle.x;
        if (std::fabs(bend) > std::fabs(bone.maxAngle.x))
            bend = (bend < 0 ? -1.0f : 1.0f) * bone.maxAngle.x;
        bone.currentAngle.x = bend;
        auto object = bone.bone.lock();
        if (!object)
            continue;
        // A slide along +x turns only z, and one along +z turns only x, the other way round: a
        // bend of 20 gives rest z + 20 or rest x - 20.
        const Engine::Vector3 bent(bone.defaultAngle.x - bend * direction.z, bone.defaultAngle.y,
                                   bone.defaultAngle.z + bend * direction.x);
        sequence.Join(runner.LocalRotate(object->Transform(), bent, moveTime));
    }
    // Closes the bend, so that the recoil joins after it and not beside it.
    sequence.AppendCallback();

    // Recoil: the rig swings past its rest pose, against the direction of travel.
    for (Bone& bone : bones) {
        // Drawn before the object is checked, so a missing bone uses up a random number like the
        // others.
        const float recoil = Engine::Random::Global().Range(3.0f, 5.0f);
        auto object = bone.bone.lock();
        if (!object)
            continue;
        const Engine::Vector3 swung(bone.defaultAngle.x + recoil * direction.z, bone.defaultAngle.y,
                                    bone.defaultAngle.z - recoil * direction.x);
        sequence.Join(runner.LocalRotate(object->Transform(), swung, kRecoilSeconds));
    }
    sequence.AppendCallback();

    // Settle back to rest.
    for (Bone& bone : bones) {
        // Spreads the settle over 0.15 to 0.25 seconds, so the bones do not come to rest together.
        const float pace = Engine::Random::Global().Range(0.75f, 1.25f);
        auto object = bone.bone.lock();
        if (!object)
            continue;
        sequence.Join(runner.LocalRotate(object->Transform(), bone.defaultAngle, kSettleSeconds * pace)
                          .SetEase(Engine::Ease::OutBack));
    }
}

void BoneAnimator::SetMaterial(const std::shared_ptr<Engine::Material>& material) {
    // Once the remembered renderer is gone the lookup runs again; with none found the call does
    // nothing.
    std::shared_ptr<Engine::MeshRenderer> renderer = modelRenderer.lock();
    if (!renderer) {
        renderer = Owner().GetComponentInChildren<Engine::MeshRenderer>(true);
        modelRenderer = renderer;
    }
    if (renderer)
        renderer->SetSharedMaterial(material);
}

// Turns the bones at once, without a tween. It stops no sequence, so one that is still running can
// turn them again.
void BoneAnimator::ResetRig() {
    EnsureRestPose();
    for (Bone& bone : bones) {
        if (auto object = bone.bone.lock())
            object->Transform().SetLocalRotation(Engine::Quaternion::Euler(bone.defaultAngle));
        bone.currentAngle = bone.defaultAngle;
    }
}

}  // namespace CoreMechanic::Entities
