#pragma once
// What the undo and hint ask of the UI: the level panel's undo and hint buttons, the tutorial hand
// that shows a hinted swipe, the short line that says no win is left, and the pulse of the undo and
// restart buttons on a board that can no longer be won.

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"

namespace CoreMechanic {

class IBoardAssistView {
public:
    virtual ~IBoardAssistView() = default;

    virtual Engine::Event<>& UndoClicked() = 0;
    virtual Engine::Event<>& HintClicked() = 0;
    // The board accepts the player's requests now (the restart button is enabled).
    virtual bool IsRestartInteractable() const = 0;
    virtual void SetUndoInteractable(bool isActive) = 0;
    // The tutorial hand swipes this way.
    virtual void ShowHint(Engine::Vector2Int direction) = 0;
    // The popup line: no win from here, undo or restart.
    virtual void ShowNoHint() = 0;
    // The undo and restart buttons pulse while set.
    virtual void SetDeadEnd(bool isDeadEnd) = 0;
    virtual void HideTutorial() = 0;
};

}  // namespace CoreMechanic
