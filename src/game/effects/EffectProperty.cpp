/*
 * Validates a pool setting when it is constructed, so a failed check throws and leaves no object.
 */
#include "game/effects/EffectProperty.h"

#include <stdexcept>

namespace Effects {

EffectProperty::EffectProperty(std::string effectName, int maxCount, bool isStatic, int staticCount)
    : _effectName(std::move(effectName)),
      _isStatic(isStatic),
      _staticCount(staticCount),
      _maxCount(maxCount) {
    // The checks read the members because the parameter has already been moved from. The default
    // constructor skips them and leaves the name empty.
    if (_effectName.empty())
        throw std::invalid_argument("an effect property needs an effect name");
    if (_maxCount < 1)
        throw std::invalid_argument("effect \"" + _effectName + "\": maxCount must be at least 1");
    if (_staticCount < 0)
        throw std::invalid_argument("effect \"" + _effectName + "\": staticCount must not be negative");
}

}  // namespace Effects
