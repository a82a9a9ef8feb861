/*
 * Builds a clear black image stretched over its parent and animates that image's alpha. Create
 * wires the image into the component, and FadeTo and Opacity both work on it, so the image's own
 * alpha is the only record of how far a fade has got.
 */
#include "game/game_ui/panels/ScreenVeil.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameUI::Panels {

ScreenVeil& ScreenVeil::Create(Engine::GameObject& parent) {
    const std::shared_ptr<Engine::GameObject> object = parent.CreateChild("screenVeil");
    auto rect = object->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto image = object->AddComponent<Engine::UI::Image>();
    image->SetPointerTarget(false);
    image->SetColor(Engine::Color{0, 0, 0, 0});
    ScreenVeil& veil = *object->AddComponent<ScreenVeil>();
    veil._image = image.get();
    return veil;
}

float ScreenVeil::Opacity() const {
    return _image != nullptr ? _image->Color().a : 0.0f;
}

Engine::Task<> ScreenVeil::FadeTo(Engine::Color color, float opacity, float seconds) {
    Engine::UI::Image* image = _image;
    if (image == nullptr)
        co_return;
    // The new colour shows at once but keeps the current alpha as the tween's start; with no
    // positive duration it takes the final opacity here and the coroutine ends.
    image->SetColor(color.WithAlpha(seconds > 0 ? image->Color().a : opacity));
    if (!(seconds > 0))
        co_return;
    co_await Engine::TweenRunner::Current()
        .To([image] { return image->Color().a; },
            [image](float a) { image->SetColor(image->Color().WithAlpha(a)); }, opacity, seconds)
        .SetLink(Owner())
        .ToTask(Engine::CancellationToken());
}

}  // namespace GameUI::Panels
