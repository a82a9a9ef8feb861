#pragma once
// A ribbon behind a moving object: the object's recent world positions, each kept for `Time` seconds,
// drawn as a camera-facing strip whose width and colour change from the newest point (the object) to
// the oldest. Emitting can be switched off (the ribbon then shrinks away) and on again. Points are
// recorded in the component's Update on game time, without GL, so tests step it with Simulate(dt);
// the renderer adds the object's current position as the head of the ribbon.

#include <deque>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/ColorGradient.h"
#include "engine/scene/Component.h"

namespace Engine {

class TrailRenderer : public Component {
public:
    enum class Blend { Alpha, Additive };

    struct Point {
        Vector3 position;
        float age = 0;
    };

    // Seconds a point stays on the ribbon (must be positive).
    float Time() const { return _time; }
    void SetTime(float seconds);
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) { _startWidth = start, _endWidth = end; }
    // Along the ribbon: 0 at the head (the object), 1 at a point about to expire.
    const ColorGradient& Colors() const { return _colors; }
    void SetColors(ColorGradient colors) { _colors = std::move(colors); }
    // A new point is recorded once the object is this far from the newest one.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    Blend GetBlend() const { return _blend; }
    void SetBlend(Blend blend) { _blend = blend; }
    // A TextureLibrary name laid along the ribbon; "white" for a plain one.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Oldest first.
    const std::deque<Point>& Points() const { return _points; }
    void Clear() { _points.clear(); }

    // Ages the points and drops the expired ones, then records the object's position when it is
    // emitting and has moved far enough.
    void Simulate(float dt);

    float WidthAt(float age) const;
    Color ColorAt(float age) const;

protected:
    // A trail starts afresh wherever it is enabled again (a pooled object reused elsewhere).
    void OnEnable() override { Clear(); }
    void Update(float deltaTime) override { Simulate(deltaTime); }

private:
    float _time = 0.5f;
    float _startWidth = 0.2f;
    float _endWidth = 0.0f;
    ColorGradient _colors = ColorGradient::Between(Color::White(), Color::White().WithAlpha(0));
    float _minVertexDistance = 0.05f;
    bool _emitting = true;
    Blend _blend = Blend::Alpha;
    std::string _texture = "white";
    int _sortingOrder = 0;
    std::deque<Point> _points;
};

}  // namespace Engine
