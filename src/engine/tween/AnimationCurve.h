#pragma once
// A keyframe curve, as designers author easings and timings in configuration data: a cubic Hermite
// spline through keys sorted by time, holding the first and last values outside the keys. Used as the
// easing of a tween, it is evaluated on the tween's normalized time, so such curves run from time 0
// to time 1.

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/tween/Keyframe.h"

namespace Engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::span<const Keyframe> keys);

    // A straight line from (startTime, startValue) to (endTime, endValue).
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    // A smooth S from (startTime, startValue) to (endTime, endValue), flat at both keys.
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    // Inserts the key after any keys with the same time; returns its index.
    size_t AddKey(Keyframe key);
    std::span<const Keyframe> Keys() const { return _keys; }
    size_t KeyCount() const { return _keys.size(); }
    bool Empty() const { return _keys.empty(); }

    // 0 for a curve without keys; the first key's value before it and the last key's value after it.
    float Evaluate(float time) const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace Engine
