/*
 * Turns the canvas's safe rectangle into anchor fractions of the screen. Apply runs on enabling
 * and again from each Update, keeping no state between calls, so a rotation or resize needs no
 * event.
 */
#include "game/game_ui/SafeArea.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace GameUI {

namespace {

const Engine::UI::Canvas* CanvasAbove(const Engine::GameObject& object) {
    for (const Engine::GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->FindComponent<Engine::UI::Canvas>())
            return canvas;
    }
    return nullptr;
}

}  // namespace

void SafeArea::Apply() {
    auto* rect = Owner().FindComponent<Engine::UI::RectTransform>();
    const Engine::UI::Canvas* canvas = CanvasAbove(Owner());
    if (rect == nullptr || canvas == nullptr)
        return;
    const Engine::Vector2Int screen = canvas->ScreenSize();
    // A zero size would divide by zero below; the anchors stay as they were.
    if (screen.x <= 0 || screen.y <= 0)
        return;
    const Engine::UI::Rect s = canvas->SafeArea();
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    // On a screen 2000 high, a safe area at y 100 with height 1800 gives anchors from 0.05 to
    // 0.95.
    rect->SetAnchors({s.x / w, s.y / h}, {(s.x + s.width) / w, (s.y + s.height) / h});
}

void SafeArea::Update(float deltaTime) {
    (void)deltaTime;
    Apply();
}

}  // namespace GameUI
