#pragma once
// Uniform random choice from a list, as the theme's mesh and sound properties use it: none for an empty
// list, otherwise the element at Range(0, count) of `random`. Meshes and sounds only decorate, so the
// draw comes from the presentation generator: a board simulated without a theme drops the same blocks
// as the game's board in its theme.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Random.h"

namespace Themes {

template <typename T>
std::optional<T> RandomPick(const std::vector<T>& list,
                            Engine::Random& random = Engine::Random::Presentation()) {
    if (list.empty())
        return std::nullopt;
    const int32_t index = random.Range(0, static_cast<int32_t>(list.size()));
    return list[static_cast<size_t>(index)];
}

}  // namespace Themes
