#pragma once
// Mirrors the mesh of the UI graphic beside it about the centre of its rectangle: horizontally
// (x' = 2 centre.x - x), vertically (y' = 2 centre.y - y), or both. The graphic is rebuilt every frame,
// so a change of Horizontal or Vertical shows on the next one.

#include "engine/scene/Component.h"
#include "engine/ui/IMeshModifier.h"

namespace GameUI {

class UIFlippable : public Engine::Component, public Engine::UI::IMeshModifier {
public:
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }

    void ModifyMesh(Engine::UI::VertexHelper& mesh, const Engine::UI::Rect& rect) override;

    bool horizontal = false;
    bool vertical = false;
};

}  // namespace GameUI
