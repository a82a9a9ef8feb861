/*
 * Keeps a process-wide list of marked components, which join in Awake and leave in OnDestroy, so
 * Current can search it without walking the scene.
 */
#include "game/game_ui/panels/PrimaryButton.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace GameUI::Panels {

std::vector<PrimaryButton*>& PrimaryButton::Live() {
    static std::vector<PrimaryButton*> live;
    return live;
}

Engine::UI::Button* PrimaryButton::Current() {
    const std::vector<PrimaryButton*>& live = Live();
    // Walks from the newest entry back; hidden or non-interactable buttons are passed over, so an
    // older panel can still answer.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if (!(*it)->Owner().ActiveInHierarchy())
            continue;
        Engine::UI::Button* button = (*it)->Owner().FindComponent<Engine::UI::Button>();
        if (button != nullptr && button->IsInteractable())
            return button;
    }
    return nullptr;
}

void PrimaryButton::Awake() {
    Live().push_back(this);
}

void PrimaryButton::OnDestroy() {
    std::erase(Live(), this);
}

}  // namespace GameUI::Panels
