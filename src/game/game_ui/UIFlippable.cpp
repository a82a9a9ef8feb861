/*
 * Reflects the vertices of a UI mesh in place about the centre of its rectangle, on either axis or
 * both; with neither flag set the mesh is left untouched.
 */
#include "game/game_ui/UIFlippable.h"

namespace GameUI {

void UIFlippable::ModifyMesh(Engine::UI::VertexHelper& mesh, const Engine::UI::Rect& rect) {
    if (!horizontal && !vertical)
        return;
    const Engine::Vector2 centre = rect.Center();
    for (Engine::SpriteVertex& vertex : mesh.Vertices()) {
        if (horizontal) {
            // With the centre at x 50, a vertex at 20 moves to 80 and one at 50 stays. A negative
            // extra.z leaves the offset in extra unchanged.
            vertex.position.x = 2 * centre.x - vertex.position.x;
            // A shape's offset from its own centre mirrors with it.
            if (vertex.extra.z >= 0)
                vertex.extra.x = -vertex.extra.x;
        }
        if (vertical) {
            vertex.position.y = 2 * centre.y - vertex.position.y;
            if (vertex.extra.z >= 0)
                vertex.extra.y = -vertex.extra.y;
        }
    }
}

}  // namespace GameUI
