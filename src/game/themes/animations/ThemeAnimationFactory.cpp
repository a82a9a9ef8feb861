/*
 * Turns an authored asset into an animation object. Each function serves one slot of a theme and
 * either returns a kind that fits it or throws ThemeLoadError. They share a course: RequireKnown
 * turns away names that no slot has, the asset's type is matched against the slot's own kinds, the
 * parameters are read through AnimationParameters, and what is left over ends in WrongSlot. That
 * order tells a misspelt kind from a known one in the wrong place. The functions keep no state
 * between calls, and the animations they return still need Construct before use.
 */
#include "game/themes/animations/ThemeAnimationFactory.h"

#include "game/themes/ThemeLoadError.h"
#include "game/themes/animations/AnimationParameters.h"
#include "game/themes/animations/DefaultWinEffect.h"
#include "game/themes/animations/FadeTextureAnimation.h"
#include "game/themes/animations/FullscreenUIImageEffect.h"
#include "game/themes/animations/FullscreenUIParticlesEffect.h"
#include "game/themes/animations/GalaxyThemeBlinkEffect.h"
#include "game/themes/animations/GoldThemeShineEffect.h"
#include "game/themes/animations/GrassWinEffect.h"
#include "game/themes/animations/PaperOutlinesEffect.h"
#include "game/themes/animations/ScrollTiledTexture.h"
#include "game/tools/MemberPath.h"

namespace Themes {

namespace {

// Ends each factory function for a known type that matched nothing there. With the path effects[0]
// and the type GrassWinEffect, Effect's error names effects[0].type and says that 'GrassWinEffect'
// is no theme effect. Being noreturn, it lets the callers finish without a return value.
[[noreturn]] void WrongSlot(const ThemeAnimatorAssets::Asset& asset, const std::string& file,
                            const std::string& path, const std::string& slot) {
    throw ThemeLoadError(file, Tools::MemberPath(path, "type"), "'" + asset.type + "' is no " + slot);
}

// A new kind has to be added to this list as well as to its slot's function, or RequireKnown
// refuses it before the slot looks at it. The comparison is exact, case included.
bool IsKnown(const std::string& type) {
    for (const char* known :
         {"FadeTextureAnimation", "DefaultWinEffect", "GrassWinEffect", "GalaxyThemeBlinkEffect",
          "GoldThemeShineEffect", "PaperOutlinesEffect", "ScrollTiledTexture", "FullscreenUIImageEffect",
          "FullscreenUIParticlesEffect"}) {
        if (type == known)
            return true;
    }
    return false;
}

void RequireKnown(const ThemeAnimatorAssets::Asset& asset, const std::string& file, const std::string& path) {
    if (!IsKnown(asset.type))
        throw ThemeLoadError(file, Tools::MemberPath(path, "type"),
                             "no animation kind is named '" + asset.type + "'");
}

}  // namespace

std::unique_ptr<ThemeChangeAnimation> ThemeAnimationFactory::ThemeChange(
    const ThemeAnimatorAssets::Asset& asset, const std::string& file, const std::string& path) {
    RequireKnown(asset, file, path);
    // Takes the file and path along, so that a bad parameter can be reported by its place in the
    // theme file.
    const AnimationParameters parameters(asset.parameters, file, path);
    if (asset.type == "FadeTextureAnimation") {
        const float maxOpacity = parameters.Float("maxOpacity");
        // Both ends are allowed: 0 and 1 pass, while 1.5 fails with the member named.
        if (maxOpacity < 0 || maxOpacity > 1)
            parameters.Fail("maxOpacity", "must lie in [0, 1]");
        return std::make_unique<FadeTextureAnimation>(maxOpacity);
    }
    WrongSlot(asset, file, path, "theme-change animation");
}

std::unique_ptr<ThemeAnimation> ThemeAnimationFactory::LevelChange(const ThemeAnimatorAssets::Asset& asset,
                                                                   const std::string& file,
                                                                   const std::string& path) {
    // Runs first so that a misspelt name is still reported as unknown. A known one goes on to the
    // wrong-slot error, so this function never returns.
    RequireKnown(asset, file, path);
    // No level-change animation kind exists: the level animator moves the board between stages.
    WrongSlot(asset, file, path, "level-change animation");
}

std::unique_ptr<ThemeWinEffect> ThemeAnimationFactory::WinEffect(const ThemeAnimatorAssets::Asset& asset,
                                                                 const std::string& file,
                                                                 const std::string& path) {
    RequireKnown(asset, file, path);
    const AnimationParameters parameters(asset.parameters, file, path);
    if (asset.type == "DefaultWinEffect")
        return std::make_unique<DefaultWinEffect>(
            parameters.String("effectName"), parameters.Seconds("delay", DefaultWinEffect::kDefaultDelay));
    if (asset.type == "GrassWinEffect") {
        GrassWinEffect::Parameters grass;
        grass.duration = parameters.Seconds("duration");
        // The struct's own initial value serves as the fallback, so the default easing is set in
        // GrassWinEffect and not repeated here.
        grass.ease = parameters.Ease("ease", grass.ease);
        grass.spawnDelay = parameters.Range("spawnDelay");
        grass.spawnDuration = parameters.Range("spawnDuration");
        return std::make_unique<GrassWinEffect>(grass);
    }
    WrongSlot(asset, file, path, "win effect");
}

std::unique_ptr<ThemeEffect> ThemeAnimationFactory::Effect(const ThemeAnimatorAssets::Asset& asset,
                                                           const Theme& theme, const std::string& file,
                                                           const std::string& path) {
    RequireKnown(asset, file, path);
    const AnimationParameters parameters(asset.parameters, file, path);
    if (asset.type == "GalaxyThemeBlinkEffect") {
        GalaxyThemeBlinkEffect::Parameters blink;
        blink.curves = parameters.Eases("curves");
        blink.sounds = parameters.Names("sounds");
        blink.delay = parameters.Range("delay");
        blink.duration = parameters.Range("duration");
        blink.minTint = parameters.Color("minTint");
        // The filled struct is moved into the effect, so blink must not be read after this.
        return std::make_unique<GalaxyThemeBlinkEffect>(theme, std::move(blink));
    }
    if (asset.type == "GoldThemeShineEffect") {
        GoldThemeShineEffect::Parameters shine;
        shine.perUnitTime = parameters.Seconds("perUnitTime");
        shine.delay = parameters.Range("delay");
        shine.curve = parameters.Ease("curve", shine.curve);
        shine.sounds = parameters.Names("sounds");
        return std::make_unique<GoldThemeShineEffect>(theme, std::move(shine));
    }
    if (asset.type == "PaperOutlinesEffect") {
        // The game has one pipeline; a file that names none leaves the outlines alone.
        const bool usesPipeline = parameters.Has("rendererData");
        // The name is read and then dropped: only whether one was given reaches the effect.
        if (usesPipeline)
            parameters.String("rendererData");
        return std::make_unique<PaperOutlinesEffect>(usesPipeline);
    }
    if (asset.type == "FullscreenUIImageEffect") {
        const std::string imageTemplate = parameters.String("imageTemplate");
        // The image's look: its main texture (optional) and colour (white unless given).
        const AnimationParameters look = parameters.Object("material");
        Engine::Material material("ui");
        material.SetMainColor(look.Has("color") ? look.Color("color") : Engine::Color::White());
        if (look.Has("texture"))
            material.SetMainTexture(look.String("texture"));
        // Left out, alpha is 1 and clearInside is 0. Both defaults lie inside the ranges checked
        // here, so only authored values can fail.
        const float alpha = parameters.Float("alpha", 1);
        if (alpha < 0 || alpha > 1)
            parameters.Fail("alpha", "must lie in [0, 1]");
        const float clearInside = parameters.Float("clearInside", 0);
        if (clearInside < 0 || clearInside > 1)
            parameters.Fail("clearInside", "must lie in [0, 1]");
        return std::make_unique<FullscreenUIImageEffect>(imageTemplate, std::move(material), alpha,
                                                         clearInside);
    }
    if (asset.type == "FullscreenUIParticlesEffect")
        return std::make_unique<FullscreenUIParticlesEffect>(parameters.String("uiParticle"));
    if (asset.type == "ScrollTiledTexture")
        return std::make_unique<ScrollTiledTexture>(parameters.Vector3("scrollSpeed"));
    // Reached by FadeTextureAnimation, DefaultWinEffect and GrassWinEffect, the known kinds that
    // belong to other slots.
    WrongSlot(asset, file, path, "theme effect");
}

}  // namespace Themes
