#pragma once
// A colour that changes over a normalized time 0..1, linearly between keys: how particles tint over
// their lifetime and how a trail fades along its length. Without keys it is plain white.

#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class ColorGradient {
public:
    struct Key {
        float time = 0;
        Color color;

        bool operator==(const Key&) const = default;
    };

    ColorGradient() = default;
    ColorGradient(std::initializer_list<Key> keys);
    // From one colour at time 0 to another at time 1.
    static ColorGradient Between(Color start, Color end) { return {{0, start}, {1, end}}; }

    void AddKey(float time, Color color);
    const std::vector<Key>& Keys() const { return _keys; }

    // The first key's colour before it, the last key's after it; white without keys.
    Color Evaluate(float time) const;

    bool operator==(const ColorGradient&) const = default;

private:
    std::vector<Key> _keys;  // sorted by time
};

}  // namespace Engine
