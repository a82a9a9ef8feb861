/*
 * Shows each step as one fresh sequence that replaces any still running, so two slides never pull
 * on the same transform.
 */
#include "game/core/board/MovableEntity.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"

namespace CoreMechanic::Entities {

void MovableEntity::Step(Engine::Vector3 nextPosition, float moveTime) {
    // An early step starts from wherever the cut-off slide left the object; the target is
    // absolute, so no error builds up.
    if (_moveTween.IsActive())
        _moveTween.Kill();
    Engine::TweenRunner& runner = Engine::TweenRunner::Current();
    _moveTween = runner.NewSequence();
    _moveTween.Append(runner.Move(Transform(), nextPosition, moveTime).SetEase(Engine::Ease::Linear));
    if (model)
        model->Animate(_moveTween, nextPosition);
    _moveTween.SetLink(Owner()).Play();
}

}  // namespace CoreMechanic::Entities
