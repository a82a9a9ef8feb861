/*
 * Tints the player's marker and animates it as it steps and as the maze scrolls. The frame and the
 * trail may be left unset and are tested before use, so an icon without them still accepts the
 * same calls.
 */
#include "game/game_ui/panels/progress_bars/PlayerMazeIcon.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticles.h"

namespace GameUI::Panels {

void PlayerMazeIcon::SetColor(Engine::Color color) {
    if (colorable && frame != nullptr)
        frame->SetColor(color);
}

void PiratePlayerMazeIcon::OnMove(float time) {
    // A step that starts before the last turn ended finishes that turn first, so turns add up exactly.
    _turn.Complete();
    // The turn is relative: at the default 90 degrees, two quick steps end 180 degrees on,
    // whatever the start.
    _turn = Engine::TweenRunner::Current()
                .LocalRotate(Transform(), {0, 0, angle}, time, Engine::RotateMode::FullRotation)
                .SetRelative()
                .SetEase(ease)
                .SetLink(Owner());
}

void TrailedPlayerMazeIcon::SetColor(Engine::Color color) {
    if (trail != nullptr) {
        if (auto* particles = trail->FindComponent<Engine::UI::UIParticles>())
            particles->SetColor(color);
    }
    PlayerMazeIcon::SetColor(color);
}

void TrailedPlayerMazeIcon::OnMove(float time) {
    (void)time;
    if (trail != nullptr)
        trail->SetActive(true);
}

void TrailedPlayerMazeIcon::OnScroll() {
    if (trail != nullptr)
        trail->SetActive(false);
}

}  // namespace GameUI::Panels
