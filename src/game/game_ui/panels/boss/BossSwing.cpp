/*
 * Swings a transform from side to side: one tilt away from rest, then an endless back-and-forth
 * that the first tween's completion starts.
 */
#include "game/game_ui/panels/boss/BossSwing.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"

namespace GameUI::Panels {

float DrawSwingDirection() {
    return Engine::Random::Presentation().Range(0, 2) == 1 ? -1.0f : 1.0f;
}

// With direction 1 it tilts to 5 degrees, then moves between 5 and -5, 0.5 s each way. The
// transform must still exist when the first tilt completes, delay + 0.5 s after the call; the
// caller ends the swing by killing its tweens.
void StartSwing(Engine::Transform& transform, float direction, float delay) {
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    Engine::Transform* target = &transform;
    tweens.LocalRotate(transform, {0, 0, 5 * direction}, 0.5f, Engine::RotateMode::FullRotation)
        .SetEase(Engine::Ease::InOutSine)
        .SetDelay(delay)
        .OnComplete([target, direction] {
            Engine::TweenRunner::Current()
                .LocalRotate(*target, {0, 0, -5 * direction}, 0.5f, Engine::RotateMode::FullRotation)
                .SetEase(Engine::Ease::InOutSine)
                .SetLoops(-1, Engine::LoopType::Yoyo);
        });
}

}  // namespace GameUI::Panels
