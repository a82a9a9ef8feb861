/*
 * Keeps colour keys sorted by time and blends the two around the time asked for.
 */
#include "engine/render/ColorGradient.h"

#include <algorithm>

namespace Engine {

ColorGradient::ColorGradient(std::initializer_list<Key> keys) {
    for (const Key& key : keys)
        AddKey(key.time, key.color);
}

void ColorGradient::AddKey(float time, Color color) {
    // upper_bound puts a key after those of equal time, so two keys at one time keep their order
    // of adding and make a hard step.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Key& key) { return t < key.time; });
    _keys.insert(at, Key{time, color});
}

Color ColorGradient::Evaluate(float time) const {
    if (_keys.empty())
        return Color::White();
    if (time <= _keys.front().time)
        return _keys.front().color;
    if (time >= _keys.back().time)
        return _keys.back().color;
    // The time lies strictly between the first and last keys, so next is neither begin() nor
    // end(). Keys at 0.2 and 0.6 asked at 0.3 blend by 0.25.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& after = *next;
    const Key& before = *(next - 1);
    const float span = after.time - before.time;
    return span > 0 ? Color::Lerp(before.color, after.color, (time - before.time) / span) : after.color;
}

}  // namespace Engine
