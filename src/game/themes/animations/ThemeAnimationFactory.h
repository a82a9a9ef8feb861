#pragma once
// Makes a theme's animations from their authored assets (ThemeAnimatorAssets): the asset's "type"
// names the kind, its other members are the kind's parameters. Unknown kinds, a kind in the wrong slot
// (a win effect where a theme effect belongs) and bad parameters are ThemeLoadErrors naming the theme
// file and the member.
//
// Kinds and their parameters (seconds unless said otherwise; ranges are [min, max]):
//   FadeTextureAnimation    maxOpacity (0..1)                                         theme change
//   DefaultWinEffect        effectName, delay (default 0.5)                           win
//   GrassWinEffect          duration, ease (default OutBack), spawnDelay, spawnDuration win
//   GalaxyThemeBlinkEffect  curves (easings), sounds, delay, duration, minTint          theme effect
//   GoldThemeShineEffect    perUnitTime, delay, curve (easing), sounds                 theme effect
//   PaperOutlinesEffect     rendererData (the pipeline's name, "Default")              theme effect
//   ScrollTiledTexture      scrollSpeed ([x, y, z] units per second)                   theme effect
//   FullscreenUIImageEffect imageTemplate (a UI template), material ({"texture", "color"}),
//                           alpha (0..1, default 1)                                     theme effect
//   FullscreenUIParticlesEffect uiParticle (a UI particle template)                     theme effect

#include <memory>
#include <string>

#include "game/themes/ThemeAnimatorAssets.h"
#include "game/themes/animations/ThemeChangeAnimation.h"
#include "game/themes/animations/ThemeEffect.h"
#include "game/themes/animations/ThemeWinEffect.h"

namespace Themes {

class Theme;

class ThemeAnimationFactory {
public:
    // `path` is the asset's member path in `file`, for errors.
    static std::unique_ptr<ThemeChangeAnimation> ThemeChange(const ThemeAnimatorAssets::Asset& asset,
                                                             const std::string& file,
                                                             const std::string& path);
    static std::unique_ptr<ThemeAnimation> LevelChange(const ThemeAnimatorAssets::Asset& asset,
                                                       const std::string& file, const std::string& path);
    static std::unique_ptr<ThemeWinEffect> WinEffect(const ThemeAnimatorAssets::Asset& asset,
                                                     const std::string& file, const std::string& path);
    // Theme effects act on `theme`'s own materials.
    static std::unique_ptr<ThemeEffect> Effect(const ThemeAnimatorAssets::Asset& asset, const Theme& theme,
                                               const std::string& file, const std::string& path);
};

}  // namespace Themes
