#pragma once
// The maze's line as a UI graphic: it hands the path's segments to its material (the bar's own copy
// of the theme's maze material, drawn by the engine's maze shader) and builds a mesh of thin slices
// that cover only the line, each telling the shader which few segments can reach its pixels. The
// pixels of the line itself, its thickness, softness, painted part and the fade at the strip's ends,
// are the shader's work; nothing here depends on the window size except through the canvas scale.
//
// The mesh is in the strip's local units: a segment point p draws at p + (Offset / scale factor, 0).

#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

#include "game/game_ui/panels/progress_bars/MazePath.h"

namespace Engine {
class Material;
}

namespace GameUI::Panels {

class Maze : public Engine::UI::Graphic {
public:
    static constexpr std::string_view PointsProperty = "_Points";

    Maze() { SetPointerTarget(false); }

    // Screen pixels, like the bar's Offset.
    float Offset() const { return _offset; }
    void SetOffset(float offset) { _offset = offset; }
    float Ppu() const { return _ppu; }
    void SetPpu(float ppu) { _ppu = ppu; }
    // How far the line reaches from a segment (maze units): its thickness and soft edge.
    float Thickness() const { return _thickness; }
    void SetThickness(float thickness) { _thickness = thickness; }
    // The canvas scale the offset is divided by (screen height / 2960).
    void SetScaleFactor(float scale) { _scaleFactor = scale > 0 ? scale : 1; }

    void SetPositions(const MazePath::Segments& positions);
    const MazePath::Segments& Positions() const { return _points; }
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    const std::shared_ptr<Engine::Material>& Material() const { return _mazeMaterial; }

    // Tweens the graphic's alpha.
    Engine::Tween Fade(float alpha, float time);

    void PopulateMesh(Engine::UI::VertexHelper& mesh, const Engine::UI::GraphicContext& context) override;

    // The number of distinct segments (the repeated tail counted once).
    static int DistinctCount(const MazePath::Segments& points);

private:
    std::shared_ptr<Engine::Material> _mazeMaterial;
    MazePath::Segments _points{};
    float _offset = 0;
    float _thickness = 0;
    float _ppu = 1;
    float _scaleFactor = 1;
};

}  // namespace GameUI::Panels
