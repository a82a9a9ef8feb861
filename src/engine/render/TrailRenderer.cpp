/*
 * Records an object's path as ageing points and gives the width and colour for an age. Simulate
 * ages and expires points before it records a new one at age 0, so the deque stays oldest first
 * and expiry needs to look only at its front.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/Transform.h"

namespace Engine {

void TrailRenderer::SetTime(float seconds) {
    // Written as a negation so that NaN is refused too; WidthAt and ColorAt divide by this time.
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw std::invalid_argument("a trail's time must be a positive number of seconds");
    _time = seconds;
}

void TrailRenderer::Simulate(float dt) {
    if (dt > 0) {
        for (Point& point : _points)
            point.age += dt;
        while (!_points.empty() && _points.front().age >= _time)
            _points.pop_front();
    }
    if (!_emitting)
        return;
    const Vector3 position = Transform().Position();
    if (_points.empty() || Vector3::Distance(_points.back().position, position) >= _minVertexDistance)
        _points.push_back({position, 0});
}

float TrailRenderer::WidthAt(float age) const {
    const float t = std::clamp(age / _time, 0.0f, 1.0f);
    return _startWidth + (_endWidth - _startWidth) * t;
}

Color TrailRenderer::ColorAt(float age) const {
    return _colors.Evaluate(std::clamp(age / _time, 0.0f, 1.0f));
}

}  // namespace Engine
