#include "game/game_ui/panels/SettingsSliderBase.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"

namespace GameUI::Panels {

void SettingsSliderBase::RollOut(Engine::GameObject& target, float rollDelay,
                                 std::function<void()> onComplete) {
    Engine::UI::RectTransform* rect = target.FindComponent<Engine::UI::RectTransform>();
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    target.Transform().SetLocalScale({0, 0, 0});
    if (rect != nullptr) {
        const Engine::Vector2 place = rect->AnchoredPosition();
        rect->SetAnchoredPosition({0, 0});
        tweens
            .To([rect] { return rect->AnchoredPosition(); },
                [rect](Engine::Vector2 value) { rect->SetAnchoredPosition(value); }, place, time)
            .SetDelay(rollDelay)
            .SetEase(Engine::Ease::OutQuad)
            .SetLink(target);
    }
    tweens.Scale(target.Transform(), 1.0f, time)
        .SetDelay(rollDelay)
        .SetEase(Engine::Ease::OutQuad)
        .SetLink(target)
        .OnComplete(std::move(onComplete));
}

void SettingsSliderBase::RollIn(Engine::GameObject& target, float rollDelay,
                                std::function<void()> onComplete) {
    Engine::UI::RectTransform* rect = target.FindComponent<Engine::UI::RectTransform>();
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    if (rect != nullptr)
        tweens
            .To([rect] { return rect->AnchoredPosition(); },
                [rect](Engine::Vector2 value) { rect->SetAnchoredPosition(value); }, Engine::Vector2{0, 0},
                time)
            .SetDelay(rollDelay)
            .SetEase(Engine::Ease::InQuad)
            .SetLink(target);
    Engine::Tween shrink = tweens.Scale(target.Transform(), 0.0f, time)
                               .SetDelay(rollDelay)
                               .SetEase(Engine::Ease::InQuad)
                               .SetLink(target);
    if (onComplete)
        shrink.OnComplete(std::move(onComplete));
}

}  // namespace GameUI::Panels
