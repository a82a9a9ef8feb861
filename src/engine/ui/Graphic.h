#pragma once
// The base of everything the UI draws: a colour, whether it takes pointers (a pointer target), and a
// mesh built in the element's local space by PopulateMesh. Derive from it for a graphic with a mesh of
// its own (a maze, a chart): fill the VertexHelper with shapes, glyphs or textured triangles. The UI
// system builds every visible graphic each frame, parents before children and siblings in order, so
// later graphics draw over earlier ones and take pointers first.

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Geometry2D.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
class FontLibrary;
}

namespace Engine::UI {

class SpriteLibrary;

// What a graphic may read while it builds its mesh.
struct GraphicContext {
    Rect rect;            // the element's rectangle (local units)
    Affine2 toScreen;     // local units to screen pixels
    Engine::Color color;  // the colour to draw with: Color() x tint x the groups' alpha
    FontLibrary& fonts;
    const SpriteLibrary& sprites;
};

class Graphic : public Component {
public:
    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    // Whether presses on it are taken by the UI (and so never become swipes).
    bool PointerTarget() const { return _pointerTarget; }
    void SetPointerTarget(bool value) { _pointerTarget = value; }
    // A multiplier a control sets for its pressed and disabled looks.
    Engine::Color Tint() const { return _tint; }
    void SetTint(Engine::Color tint) { _tint = tint; }
    // Drawn behind the scene (ScreenBatch::behindScene): it shows only where the scene left the
    // screen empty, and pixels the board covers cost nothing. For full-screen backdrops.
    bool BehindScene() const { return _behindScene; }
    void SetBehindScene(bool value) { _behindScene = value; }

    // Builds the mesh into `mesh` (cleared before the call).
    virtual void PopulateMesh(VertexHelper& mesh, const GraphicContext& context) = 0;

private:
    Engine::Color _color = Engine::Color::White();
    Engine::Color _tint = Engine::Color::White();
    bool _pointerTarget = true;
    bool _behindScene = false;
};

}  // namespace Engine::UI
