#pragma once
// Settings for a whole UI subtree: an alpha that multiplies every graphic under it, whether its
// controls take clicks (interactable), and whether its elements take pointers at all (blocksPointer;
// off lets presses fall through to what lies below, or to the swipe input). Nested groups multiply
// their alphas and AND their flags.

#include "engine/scene/Component.h"

namespace Engine::UI {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool value) { _blocksPointer = value; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksPointer = true;
};

}  // namespace Engine::UI
