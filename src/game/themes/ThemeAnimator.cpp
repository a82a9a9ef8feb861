/*
 * Builds a theme's animations from its authored record and fans the game's calls out to them. The
 * constructor only creates them; Inject comes next, before anything is played, and hands over the
 * services, the quit event and the rest watch. Stage moments run over the list Animations()
 * gathers, while switching the theme and winning a stage address their own parts. The theme's
 * materials are shared state, restored on quit and once the animations are gone.
 */
#include "game/themes/ThemeAnimator.h"

#include "game/themes/Theme.h"
#include "game/themes/animations/ThemeAnimationFactory.h"
#include "game/tools/MemberPath.h"

namespace Themes {

ThemeAnimator::ThemeAnimator(const Theme& theme, const std::string& file) : _theme(theme) {
    const std::string source = file.empty() ? theme.Name() : file;
    const ThemeAnimatorAssets& assets = theme.animator;
    // An optional animation missing from the record stays null and is skipped later. The win
    // effect is made unconditionally, because AnimateWin and WinEffect() dereference it without a
    // test.
    if (assets.themeChangeAnimation)
        _themeChangeAnimation = ThemeAnimationFactory::ThemeChange(*assets.themeChangeAnimation, source,
                                                                   "animator.themeChangeAnimation");
    if (assets.levelChangeAnimation)
        _levelChangeAnimation = ThemeAnimationFactory::LevelChange(*assets.levelChangeAnimation, source,
                                                                   "animator.levelChangeAnimation");
    _winEffect = ThemeAnimationFactory::WinEffect(assets.winEffect, source, "animator.winEffect");
    for (size_t i = 0; i < assets.themeEffects.size(); ++i)
        _themeEffects.push_back(ThemeAnimationFactory::Effect(
            assets.themeEffects[i], theme, source, Tools::ElementPath("animator.themeEffects", i)));
}

ThemeAnimator::~ThemeAnimator() {
    // The quit callback captures this, so left subscribed it would run on a destroyed animator.
    if (_quit != nullptr)
        _quit->Unsubscribe(_quitSubscription);
    // The animations go first, then what they wrote into the shared materials is undone.
    _themeEffects.clear();
    _winEffect.reset();
    _levelChangeAnimation.reset();
    _themeChangeAnimation.reset();
    _theme.ResetMaterials();
}

std::vector<ThemeAnimation*> ThemeAnimator::Animations() const {
    std::vector<ThemeAnimation*> animations;
    // The casts give the braced list a single element type, which the pointers to different
    // classes would not.
    for (ThemeAnimation* animation :
         {static_cast<ThemeAnimation*>(_themeChangeAnimation.get()), _levelChangeAnimation.get(),
          static_cast<ThemeAnimation*>(_winEffect.get())}) {
        if (animation != nullptr)
            animations.push_back(animation);
    }
    for (const auto& effect : _themeEffects)
        animations.push_back(effect.get());
    return animations;
}

void ThemeAnimator::Inject(const ThemeAnimationServices& services) {
    for (ThemeAnimation* animation : Animations())
        animation->Construct(services);
    // A repeated call drops the earlier subscription first, so one quit does not reset the
    // materials twice through this animator.
    if (_quit != nullptr)
        _quit->Unsubscribe(_quitSubscription);
    _quit = services.applicationQuit;
    _rest = services.rest;
    if (_quit != nullptr)
        _quitSubscription = _quit->Subscribe([this] { _theme.ResetMaterials(); });
}

void ThemeAnimator::AnimateThemeIn(bool animate) {
    if (_rest != nullptr)
        _rest->Wake();
    for (const auto& effect : _themeEffects)
        effect->Activate(animate).Forget();
    if (_themeChangeAnimation)
        _themeChangeAnimation->AnimateThemeIn(animate).Forget();
}

void ThemeAnimator::AnimateThemeOut(bool animate) {
    for (const auto& effect : _themeEffects)
        effect->Deactivate(animate).Forget();
    if (_themeChangeAnimation)
        _themeChangeAnimation->AnimateThemeOut(animate).Forget();
}

void ThemeAnimator::OnLevelEnded() {
    for (ThemeAnimation* animation : Animations())
        animation->OnLevelEnded();
}

void ThemeAnimator::OnLevelStarted() {
    if (_rest != nullptr)
        _rest->Wake();
    for (ThemeAnimation* animation : Animations())
        animation->OnLevelStarted();
}

Engine::Task<> ThemeAnimator::AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                         CoreMechanic::Map::LevelType levelType) {
    // Asked anew at each win; an unset function counts as no. Returning here completes the task,
    // so the awaiting stage goes on without the burst.
    if (_reducedMotion && _reducedMotion())
        co_return;
    co_await _winEffect->AnimateWin(std::move(block), levelType);
}

}  // namespace Themes
