#pragma once
// The hub of a theme's animations: its theme-change animation (optional), its win effect (required) and
// its continuous theme effects, made from the theme's authored animator record. The game flow reaches
// it through IThemeAnimator: switching the theme in activates every theme effect in list order (not
// awaited) and plays the change animation in; switching it out deactivates them and plays it out; the
// stage moments go to every animation; a won stage awaits the win effect.
//
// The composition root makes one animator per theme and injects the game's services once (Inject)
// before the game loop starts. From then on the game's quit notification restores the theme's shared
// materials (Theme::ResetMaterials), as does the animator's end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

#include "game/themes/IThemeAnimator.h"
#include "game/themes/animations/ThemeChangeAnimation.h"
#include "game/themes/animations/ThemeEffect.h"
#include "game/themes/animations/ThemeWinEffect.h"

namespace Themes {

class Theme;

class ThemeAnimator : public IThemeAnimator {
public:
    // Makes the animations of theme.animator; ThemeLoadError naming `file` (the theme's name when empty)
    // for an asset that cannot be made. The theme must outlive the animator.
    explicit ThemeAnimator(const Theme& theme, const std::string& file = {});
    ~ThemeAnimator() override;
    ThemeAnimator(const ThemeAnimator&) = delete;
    ThemeAnimator& operator=(const ThemeAnimator&) = delete;

    // Hands the services to every animation (Construct), once.
    void Inject(const ThemeAnimationServices& services);

    void AnimateThemeIn(bool animate) override;
    void AnimateThemeOut(bool animate) override;
    void OnLevelEnded() override;
    void OnLevelStarted() override;
    Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                              CoreMechanic::Map::LevelType levelType) override;
    // While `reduced` answers true the win burst is left out (reduced motion).
    void SetReducedMotion(std::function<bool()> reduced) { _reducedMotion = std::move(reduced); }

    ThemeChangeAnimation* GetThemeChangeAnimation() const { return _themeChangeAnimation.get(); }
    ThemeAnimation* LevelChangeAnimation() const { return _levelChangeAnimation.get(); }
    ThemeWinEffect& WinEffect() const { return *_winEffect; }
    const std::vector<std::unique_ptr<ThemeEffect>>& ThemeEffects() const { return _themeEffects; }
    const Theme& GetTheme() const { return _theme; }

private:
    std::function<bool()> _reducedMotion;
    std::vector<ThemeAnimation*> Animations() const;

    const Theme& _theme;
    std::unique_ptr<ThemeChangeAnimation> _themeChangeAnimation;
    std::unique_ptr<ThemeAnimation> _levelChangeAnimation;
    std::unique_ptr<ThemeWinEffect> _winEffect;
    std::vector<std::unique_ptr<ThemeEffect>> _themeEffects;
    Engine::Event<>* _quit = nullptr;
    Engine::SubscriptionHandle _quitSubscription;
    // Woken when the theme comes in and when a stage starts: the player is to see its effects.
    Engine::RestWatch* _rest = nullptr;
};

}  // namespace Themes
