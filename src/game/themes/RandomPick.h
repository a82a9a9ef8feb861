#pragma once
// Uniform random choice from a list with the engine's global generator, as the theme's mesh and sound
// properties use it: none for an empty list, otherwise the element at Range(0, count).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Random.h"

namespace Themes {

template <typename T>
std::optional<T> RandomPick(const std::vector<T>& list) {
    if (list.empty())
        return std::nullopt;
    const int32_t index = Engine::Random::Global().Range(0, static_cast<int32_t>(list.size()));
    return list[static_cast<size_t>(index)];
}

}  // namespace Themes
