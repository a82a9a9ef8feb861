#pragma once
// A UI image: a sprite by name (a shape, an icon glyph or a texture; empty for a plain rectangle) in a
// colour, filling its rectangle. Filled images show only a part: a horizontal or vertical stretch from
// one side, or a radial sweep around the centre, by FillAmount (0..1). Icons always keep their
// proportions and are centred; PreserveAspect does the same for shapes and textures (as a square).
// A sprite name the library does not know draws nothing (logged once). A texture set on the image
// (SetTexture, a TextureLibrary name, as a material gives it) is drawn in place of the sprite.

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum class FillOrigin { Start = 0, End = 1, Third = 2, Fourth = 3 };

    Image() = default;
    explicit Image(std::string sprite) : _sprite(std::move(sprite)) {}

    const std::string& SpriteName() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // Empty (the default) draws the sprite.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOriginIndex() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // Clamped to [0, 1].
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Local units; negative takes the sprite's own corner (the default).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // For a texture that is fully clear inside the ellipse inscribed in the rectangle, shrunk to
    // `radius` (a fraction of it, 0..1): the mesh leaves out a polygon inside that ellipse, so the
    // pixels there are not shaded at all. 0 (the default) draws the whole rectangle. Textures drawn
    // whole only (not filled in part).
    float ClearInside() const { return _clearInside; }
    void SetClearInside(float radius);

    void PopulateMesh(VertexHelper& mesh, const GraphicContext& context) override;

private:
    std::string _sprite;
    std::string _texture;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1;
    bool _preserveAspect = false;
    float _cornerRadius = -1;
    float _clearInside = 0;
    bool _reportedMissing = false;
};

}  // namespace Engine::UI
