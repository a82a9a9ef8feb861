#pragma once
// The always-present level panel: the level caption, the settings and restart buttons, and the undo
// and hint buttons with the hint's popup line.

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
    // Raised when the player presses the undo or the hint button.
    virtual Engine::Event<>& UndoClicked() = 0;
    virtual Engine::Event<>& HintClicked() = 0;
    // Enables (or greys out) the undo button.
    virtual void SetUndoInteractable(bool value) = 0;
    // Shows the hint's popup line for a few seconds: no win from here, undo or restart.
    virtual void ShowNoHint() = 0;
    // The undo and restart buttons pulse while set.
    virtual void SetDeadEnd(bool value) = 0;
};

}  // namespace GameUI
