/*
 * Fades draw on one cached list of graphics and their alphas, which is why a fade in still knows
 * its end value after a fade out.
 */
#include "game/game_ui/panels/Icon.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include "game/game_ui/panels/GraphicFade.h"

namespace GameUI::Panels {

void Icon::SetColored(bool isColored) {
    if (frame == nullptr)
        return;
    // An empty name leaves the current sprite in place.
    const std::string& sprite = isColored ? colored : notColored;
    if (!sprite.empty())
        frame->SetSprite(sprite);
}

const std::vector<std::pair<Engine::UI::Graphic*, float>>& Icon::Graphics() {
    // Runs once, so the first fade must come while the alphas are still the authored ones.
    // Graphics added to the tree later are not faded.
    if (!_collected) {
        _collected = true;
        for (const auto& graphic : Owner().GetComponentsInChildren<Engine::UI::Graphic>(true))
            _graphics.emplace_back(graphic.get(), graphic->Color().a);
    }
    return _graphics;
}

void Icon::StartFade(bool in, float time) {
    for (const auto& [graphic, alpha] : Graphics()) {
        if (in)
            GraphicFadeExtensions::FadeInTween(*graphic, time, alpha);
        else
            GraphicFadeExtensions::FadeOutTween(*graphic, time);
    }
}

Engine::Task<> Icon::FadeIn(float time) {
    Engine::Tween last;
    for (const auto& [graphic, alpha] : Graphics())
        last = GraphicFadeExtensions::FadeInTween(*graphic, time, alpha);
    // All the tweens share one duration, so waiting for the last is enough; with no graphics it
    // stays inactive and the task ends at once.
    if (last.IsActive())
        co_await last.ToTask();
}

Engine::Task<> Icon::FadeOut(float time) {
    Engine::Tween last;
    for (const auto& [graphic, alpha] : Graphics())
        last = GraphicFadeExtensions::FadeOutTween(*graphic, time);
    if (last.IsActive())
        co_await last.ToTask();
}

}  // namespace GameUI::Panels
