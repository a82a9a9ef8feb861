#pragma once
// One key of an AnimationCurve: the curve passes through value at time, leaving the key with slope
// outTangent and arriving at it with slope inTangent (value units per time unit). An infinite tangent
// makes the segment a step: the value holds until the next key.

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace Engine
