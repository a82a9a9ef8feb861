#pragma once
// A component beside a UI graphic that changes the graphic's mesh each time it is built (mirroring,
// outlines, skews). Modifiers run in attach order, in the graphic's local space, with its rectangle.

#include "engine/ui/Geometry2D.h"
#include "engine/ui/VertexHelper.h"

namespace Engine::UI {

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& mesh, const Rect& rect) = 0;
};

}  // namespace Engine::UI
