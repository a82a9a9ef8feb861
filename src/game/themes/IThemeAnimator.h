#pragma once
// What the game flow asks of a theme's animator: the theme's entrance and exit when the theme is
// switched, the moments around each stage, and the win animation of a stage. One animator per theme;
// the game reaches the current theme's through a ThemeAnimatorOf lookup.

#include <functional>
#include <memory>

#include "engine/tasks/Task.h"

#include "game/core/map/LevelType.h"

namespace CoreMechanic::Entities {
class Block;
}

namespace Themes {

class Theme;

class IThemeAnimator {
public:
    virtual ~IThemeAnimator() = default;

    // The theme goes away (or comes in); without animate it changes at once.
    virtual void AnimateThemeOut(bool animate) = 0;
    virtual void AnimateThemeIn(bool animate) = 0;
    // A stage's board is on screen and about to accept swipes.
    virtual void OnLevelStarted() = 0;
    // A won stage's win animation has ended.
    virtual void OnLevelEnded() = 0;
    // The win animation of a stage won by `block` (null for a skipped stage).
    virtual Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                      CoreMechanic::Map::LevelType levelType) = 0;
};

// The animator of a theme; the lookup must answer for every theme the game can switch to.
using ThemeAnimatorOf = std::function<IThemeAnimator&(const Theme&)>;

}  // namespace Themes
