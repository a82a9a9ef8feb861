#pragma once
// The always-present level panel: the level caption and the settings and restart buttons.

#include "engine/core/Event.h"

#include "game/game_ui/IPanel.h"

namespace GameUI {

class ILevelUI : public IPanel {
public:
    // Raised when the player presses the restart button.
    virtual Engine::Event<>& RestartClicked() = 0;
    // Shows the caption: the locale's words for the level (in Chinese "关卡 ") and the number of levels
    // played.
    virtual void UpdateText() = 0;
    // Empties the caption.
    virtual void HideText() = 0;
    // Enables or disables the restart button.
    virtual void SetRestartInteractable(bool value) = 0;
};

}  // namespace GameUI
