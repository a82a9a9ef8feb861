/*
 * Builds a list of keys sorted by time and samples it as a cubic Hermite spline. Both constructors
 * and the two factories insert through AddKey, and the order it keeps is what lets Evaluate find
 * its segment by binary search.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::span<const Keyframe>(keys.begin(), keys.size())) {}

AnimationCurve::AnimationCurve(std::span<const Keyframe> keys) {
    _keys.reserve(keys.size());
    for (const Keyframe& key : keys)
        AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // Equal times would divide by zero; a slope of 0 is used instead, and the two keys form a
    // step.
    float slope = endTime != startTime ? (endValue - startValue) / (endTime - startTime) : 0.0f;
    return {Keyframe(startTime, startValue, slope, slope), Keyframe(endTime, endValue, slope, slope)};
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {Keyframe(startTime, startValue), Keyframe(endTime, endValue)};
}

size_t AnimationCurve::AddKey(Keyframe key) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float time, const Keyframe& k) { return time < k.time; });
    auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<size_t>(index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty())
        return 0.0f;
    if (time <= _keys.front().time)
        return _keys.front().value;
    if (time >= _keys.back().time)
        return _keys.back().value;

    // The segment whose end key is the first one after time.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // Of keys sharing a time the last one starts the segment: with keys at 0, 1, 1 and 2, time 1
    // makes a the second key at 1.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float span = b.time - a.time;
    if (span <= 0.0f)
        return b.value;
    // Tangents are per time unit but s runs from 0 to 1, so they are scaled: slope 2 over a span
    // of 0.5 becomes 1.
    float m0 = a.outTangent * span;
    float m1 = b.inTangent * span;
    if (!std::isfinite(m0) || !std::isfinite(m1))
        return a.value;

    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

}  // namespace Engine
