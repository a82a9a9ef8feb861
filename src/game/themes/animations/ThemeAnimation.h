#pragma once
// The base of every animation a theme brings (theme-change animations, win effects and the continuous
// theme effects): the moments around each stage, which do nothing unless an animation cares, and the
// injection of its services. Animations are made from the theme file by ThemeAnimationFactory and
// receive their services once, from the composition root, through ThemeAnimator::Inject.

#include "engine/tasks/Task.h"

#include "game/themes/animations/ThemeAnimationServices.h"

namespace Themes {

class ThemeAnimation {
public:
    virtual ~ThemeAnimation() = default;

    // Takes the services the animation needs; called once before anything else.
    virtual void Construct(const ThemeAnimationServices& services) { (void)services; }

    // After every won stage's win animation.
    virtual void OnLevelEnded() {}
    // When a stage's board has slid in and takes swipes (not after a restart).
    virtual void OnLevelStarted() {}

    // A task that has already ended, for what happens at once.
    static Engine::Task<> Completed() { co_return; }
};

}  // namespace Themes
