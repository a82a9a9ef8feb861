#pragma once
// How the effect pool keeps the instances of one effect name: whether some are made ahead of time
// (IsStatic, StaticCount of them) and the pool size at which the least recently played instance is
// recycled instead of a new one being made (MaxCount, at least one).

#include <string>

namespace Effects {

class EffectProperty {
public:
    EffectProperty() = default;
    // std::invalid_argument for an empty name, a max count below 1 or a negative static count.
    EffectProperty(std::string effectName, int maxCount, bool isStatic = false, int staticCount = 0);

    const std::string& EffectName() const { return _effectName; }
    bool IsStatic() const { return _isStatic; }
    int StaticCount() const { return _staticCount; }
    int MaxCount() const { return _maxCount; }

    bool operator==(const EffectProperty&) const = default;

private:
    std::string _effectName;
    bool _isStatic = false;
    int _staticCount = 0;
    int _maxCount = 1;
};

}  // namespace Effects
