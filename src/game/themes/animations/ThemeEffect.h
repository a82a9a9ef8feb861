#pragma once
// A continuous effect that runs while its theme is current: started when the theme comes in, stopped
// when it is replaced. Each effect replaces its own running work when activated again, so a quick
// switch back and forth never doubles it. An effect that would never end settles while the game is at
// rest (ThemeAnimationServices::rest) and resumes when it wakes.

#include "engine/input/RestWatch.h"
#include "engine/tasks/Task.h"

#include "game/themes/animations/ThemeAnimation.h"

namespace Themes {

class ThemeEffect : public ThemeAnimation {
public:
    // The returned task ends when the effect is on screen (most at once); nobody needs to await it.
    virtual Engine::Task<> Activate(bool animate) = 0;
    virtual Engine::Task<> Deactivate(bool animate) = 0;

protected:
    bool AtRest() const { return _rest != nullptr && _rest->AtRest(); }

    const Engine::RestWatch* _rest = nullptr;
};

}  // namespace Themes
